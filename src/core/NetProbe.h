#pragma once

#include "platform/EchoSocket.h"
#include "platform/Error.h"
#include "platform/Socket.h"

#include <QStringList>

// Probes that block the calling thread: run them on a WorkerPool.
namespace pelorin::NetProbe {

struct Target {
    QString host;
    QString address;
    bool isV6 = false;
    QByteArray storage;

    bool operator==(const Target&) const = default;
};

class ProbeError : public Error {
public:
    enum class Kind { resolve, socket };

    static ProbeError resolve(const QString& host, Socket::LookupFailure why = Socket::LookupFailure::resolverFailed)
    {
        return {Kind::resolve, "Couldn't resolve “" + host + "”.", {}, why};
    }
    // The advice, if any, ends the message too.
    static ProbeError socket(const QString& message, QString advice = {})
    {
        return {Kind::socket, advice.isEmpty() ? message : message + ' ' + advice, std::move(advice)};
    }

    Kind kind;
    // How to mend the fault, in one line; may be empty.
    QString advice;
    // For a name that was not resolved.
    Socket::LookupFailure lookupFailure;

private:
    ProbeError(Kind kind, QString description, QString advice = {},
               Socket::LookupFailure why = Socket::LookupFailure::none)
        : Error(std::move(description)), kind(kind), advice(std::move(advice)), lookupFailure(why)
    {
    }
};

struct EchoReply {
    enum class Kind { echo, timeExceeded, unreachable };

    Kind kind;
    QString from;
    // In milliseconds.
    double rtt = 0;
};

// Echoes to one target, one at a time.
class ICMPSocket {
public:
    // Throws ProbeError.
    explicit ICMPSocket(Target);

    const Target& target() const { return m_target; }
    quint16 ident() const { return m_socket.identifier(); }

    // A TTL stays set for later echoes. Absent when no answer comes in time.
    std::optional<EchoReply> echo(quint16 sequence, std::optional<int> ttl, int payloadSize, double timeout);
    std::optional<EchoReply::Kind> matchReply(QByteArrayView datagram, quint16 sequence) const;

private:
    QByteArray request(quint16 sequence, int payloadSize) const;

    Target m_target;
    EchoSocket m_socket;
};

enum class Family { ipv4, ipv6 };

// Throws ProbeError.
Target resolve(const QString& host, Family preferred = Family::ipv4);
// All of a host's addresses as text, in the resolver's order; empty on any failure.
QStringList resolveAddresses(const QString& host);
QString numericHost(const QByteArray& socketAddress);
std::optional<QString> reverseName(const QString& host);
quint16 checksum(QByteArrayView bytes);

// The time to connect, in milliseconds.
std::optional<double> tcpConnect(const Target&, quint16 port, double timeout);

struct ConnectAttempt {
    // In milliseconds, when connected.
    std::optional<double> time;
    // The system's error number otherwise.
    int error = 0;
};
ConnectAttempt tryToConnect(const Target&, quint16 port, double timeout);

} // namespace pelorin::NetProbe
