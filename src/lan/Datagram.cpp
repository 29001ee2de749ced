/*
 * Sends one UDP payload to an IPv4 address and reports failure as plain false, without the reason.
 */
#include "lan/Datagram.h"

#include <arpa/inet.h>

namespace pelorin {

bool sendDatagram(const FileDescriptor& socket, const QByteArray& payload, const QString& address, quint16 port)
{
    sockaddr_in destination{.sin_family = AF_INET, .sin_port = htons(port)};
    // A host name fails in inet_pton, so sendto is not reached.
    return inet_pton(AF_INET, qPrintable(address), &destination.sin_addr) == 1 &&
           sendto(socket.get(), payload.constData(), size_t(payload.size()), MSG_DONTWAIT,
                  reinterpret_cast<const sockaddr*>(&destination), sizeof destination) == payload.size();
}

} // namespace pelorin
