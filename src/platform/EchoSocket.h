#pragma once

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace pelorin {

// An ICMP socket that reads datagrams as they were on the wire: with their IP header on IPv4, and errors as ICMP
// messages that quote the request. It is a ping socket, or a raw one where only that is permitted.
class EchoSocket {
public:
    struct Datagram {
        QByteArray bytes;
        QByteArray sender;
    };

    // Throws std::system_error.
    explicit EchoSocket(int family);

    // The identifier that requests must carry.
    quint16 identifier() const { return m_identifier; }
    const FileDescriptor& descriptor() const { return m_socket; }

    void setHopLimit(int hops);
    bool send(const QByteArray& packet, const QByteArray& address);
    // Does not wait.
    std::optional<Datagram> receive();

private:
    bool bindIdentifier();
    std::optional<Datagram> receiveError();
    QByteArray withHeader(const QByteArray& message) const;

    int m_family;
    FileDescriptor m_socket;
    quint16 m_identifier;
    bool m_isRaw = false;
};

// One line that says how to allow ping sockets where the error of opening an EchoSocket is their refusal, or else
// nothing. Debian forbids them until net.ipv4.ping_group_range admits the user's group; the package's sysctl file
// admits every group.
QString pingSocketAdvice(int error);

} // namespace pelorin
