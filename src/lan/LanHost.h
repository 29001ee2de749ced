#pragma once

#include <QStringList>

#include <optional>

namespace pelorin {

// A device of the address table. Its address is its identity.
struct LanHost {
    QString ip;
    QString mac;
    QString interface;
    std::optional<QString> name;

    bool operator==(const LanHost&) const = default;
};

// The devices in the output of "arp -an", by their last octet.
QList<LanHost> parseARPTable(const QString& text);

// What can be told of a device from its address and this machine's.
QString noteText(const LanHost&, const QStringList& ownAddresses);

} // namespace pelorin
