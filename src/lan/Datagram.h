#pragma once

#include "platform/FileDescriptor.h"

#include <QString>

namespace pelorin {

// Sends over an IPv4 UDP socket to a dotted address, without ever waiting. True when all of it went out.
bool sendDatagram(const FileDescriptor& socket, const QByteArray& payload, const QString& address, quint16 port);

} // namespace pelorin
