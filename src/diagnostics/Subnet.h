#pragma once

#include "core/InfoRow.h"
#include "platform/Error.h"

#include <array>

// The subnet calculator. Whatever gives rows throws Subnet::Invalid.
namespace pelorin::Subnet {

struct Invalid : Error {
    using Error::Error;
};

using IPv6Bytes = std::array<quint8, 16>;

// An address with an optional prefix, which is otherwise 24, or 64 for IPv6.
QList<InfoRow> parse(const QString& query);
// The prefix is a length or a netmask.
QList<InfoRow> ipv4Rows(const QString& address, const QString& prefix);
QList<InfoRow> ipv6Rows(const QString& address, std::optional<qint64> prefix);

QString dottedQuad(quint32 address);
QString ipv6Text(const IPv6Bytes&);

} // namespace pelorin::Subnet
