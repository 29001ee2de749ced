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
    // Of a report: why the destination cannot be reached.
    int code = 0;
};

// "Host unreachable": an unreachable report as ping words it.
QString unreachableText(const EchoReply&);

// A report on an echo that was no longer awaited.
struct LateReport {
    quint16 sequence;
    EchoReply reply;
};

// Echoes to one target, one at a time.
class ICMPSocket {
public:
    // Throws ProbeError.
    explicit ICMPSocket(Target);

    const Target& target() const { return m_target; }
    quint16 ident() const { return m_socket.identifier(); }

    // A TTL stays set for later echoes. Absent when no answer comes in time. With an oldest sequence, a late reply to
    // an earlier echo of this socket from that one on counts too, with its own round trip.
    std::optional<EchoReply> echo(quint16 sequence, std::optional<int> ttl, int payloadSize, double timeout,
                                  std::optional<quint16> oldest = std::nullopt);
    std::optional<EchoReply::Kind> matchReply(QByteArrayView datagram, quint16 sequence) const;
    // The reports on earlier echoes that came while a later one was awaited, oldest first, each with the round trip of
    // its own echo: a router that finds no way to the destination may take seconds to say so. Taking them empties the
    // list.
    QList<LateReport> takeLateReports() { return std::exchange(m_lateReports, {}); }

private:
    struct Answer {
        EchoReply::Kind kind;
        int code;
        quint16 sequence;
    };

    QByteArray request(quint16 sequence, int payloadSize) const;
    // An answer to one of this socket's echoes.
    std::optional<Answer> answerIn(QByteArrayView datagram) const;
    std::optional<double> sentAt(quint16 sequence) const;

    Target m_target;
    EchoSocket m_socket;
    QList<LateReport> m_lateReports;
    // When the latest echoes were sent, in monotonicSeconds(), newest last: a late reply or report takes its round
    // trip from its own echo.
    QList<std::pair<quint16, double>> m_sentAt;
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
