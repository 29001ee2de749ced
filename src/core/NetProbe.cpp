/*
 * Sends ICMP echoes and TCP connects, and resolves names for them. An ICMPSocket builds a request,
 * notes when it went out, then reads datagrams until one answers it or the deadline passes.
 * Identifier and sequence number tie an answer to its echo, whether they stand in the reply itself
 * or in the request that an error report quotes. Send times and late reports are kept in the
 * socket between calls, so its echoes must not overlap.
 */
#include "core/NetProbe.h"

#include "core/Strings.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Socket.h"

#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

#include <netdb.h>
#include <netinet/icmp6.h>
#include <netinet/ip_icmp.h>
#include <poll.h>

#include <ranges>

namespace pelorin::NetProbe {

namespace {

constexpr qsizetype icmpHeaderSize = 8;
constexpr qsizetype ipv6HeaderSize = 40;

// Turns the system's error into a ProbeError, so that the constructor fails with a text and advice
// fit to be shown.
EchoSocket openSocket(const Target& target)
{
    try {
        return EchoSocket(target.isV6 ? AF_INET6 : AF_INET);
    } catch (const std::system_error& error) {
        const int code = error.code().value();
        throw ProbeError::socket("Couldn't open an ICMP socket (" + systemErrorText(code) + ").",
                                 pingSocketAdvice(code));
    }
}

// Stops at the end of the bytes, since sliced() must not be asked for more than there is. A
// datagram cut short becomes an empty view, which the size checks in answerIn() then reject.
QByteArrayView skip(QByteArrayView bytes, qsizetype count)
{
    return bytes.sliced(std::min(count, bytes.size()));
}

// The low four bits of the first byte count the header's length in words of 4 bytes: 0x45 gives 5
// * 4 = 20 bytes, and options make it longer.
QByteArrayView skipIPv4Header(QByteArrayView packet)
{
    return packet.isEmpty() ? packet : skip(packet, qsizetype(packet[0] & 0x0F) * 4);
}

std::optional<EchoReply::Kind> kindOf(quint8 type, Family family)
{
    const bool isV6 = family == Family::ipv6;
    if (type == (isV6 ? ICMP6_ECHO_REPLY : ICMP_ECHOREPLY))
        return EchoReply::Kind::echo;
    if (type == (isV6 ? ICMP6_TIME_EXCEEDED : ICMP_TIME_EXCEEDED))
        return EchoReply::Kind::timeExceeded;
    if (type == (isV6 ? ICMP6_DST_UNREACH : ICMP_DEST_UNREACH))
        return EchoReply::Kind::unreachable;
    return std::nullopt;
}

} // namespace

// m_target is declared before m_socket and so is set first; openSocket() reads the member because
// the parameter has been moved from.
ICMPSocket::ICMPSocket(Target target) : m_target(std::move(target)), m_socket(openSocket(m_target)) {}

// Lays out type at byte 0, checksum at 2, identifier at 4 and sequence at 6, in network order.
// Each payload byte holds the low 8 bits of its own offset, so the first is 8.
QByteArray ICMPSocket::request(quint16 sequence, int payloadSize) const
{
    QByteArray packet(icmpHeaderSize + payloadSize, 0);
    packet[0] = char(m_target.isV6 ? ICMP6_ECHO_REQUEST : ICMP_ECHO);
    qToBigEndian(ident(), packet.data() + 4);
    qToBigEndian(sequence, packet.data() + 6);
    for (qsizetype offset = icmpHeaderSize; offset < packet.size(); ++offset)
        packet[offset] = char(offset);
    // The checksum covers the whole packet with its own field still zero, so it must come last.
    // For ICMPv6 the system fills it in, as it also covers the IP addresses.
    if (!m_target.isV6)
        qToBigEndian(checksum(packet), packet.data() + 2);
    return packet;
}

std::optional<EchoReply> ICMPSocket::echo(quint16 sequence, std::optional<int> ttl, int payloadSize, double timeout,
                                          std::optional<quint16> oldest)
{
    if (ttl)
        m_socket.setHopLimit(*ttl);
    const QByteArray packet = request(sequence, payloadSize);
    const double start = monotonicSeconds();
    if (!m_socket.send(packet, m_target.storage))
        return std::nullopt;
    // Bounds the memory of a long run. Once an echo's send time has been dropped, a late reply to
    // it no longer counts.
    constexpr qsizetype mostSentTimes = 64;
    if (m_sentAt.size() == mostSentTimes)
        m_sentAt.removeFirst();
    m_sentAt.append({sequence, start});

    const double deadline = start + timeout;
    // The deadline is fixed at the start, so datagrams meant for others use up the waiting time
    // but do not extend it.
    while (monotonicSeconds() < deadline && Socket::wait(m_socket.descriptor(), POLLIN, deadline)) {
        const auto datagram = m_socket.receive();
        const double now = monotonicSeconds();
        const double rtt = (now - start) * 1000;
        const auto answer = datagram ? answerIn(datagram->bytes) : std::nullopt;
        if (!answer)
            continue;
        const QString from = numericHost(datagram->sender);
        const EchoReply reply{answer->kind, from, rtt, answer->code};
        // An answer to another echo of this socket. With 7 awaited and an oldest of 5, the
        // target's reply to 6 is returned with the round trip of 6, while a reply to 4 is passed
        // over.
        if (answer->sequence != sequence) {
            const auto sent = sentAt(answer->sequence);
            const EchoReply late{answer->kind, from, sent ? (now - *sent) * 1000 : rtt, answer->code};
            const bool isLateReply = answer->kind == EchoReply::Kind::echo && from == m_target.address && oldest &&
                                     answer->sequence >= *oldest && answer->sequence < sequence && sent;
            if (isLateReply)
                return late;
            constexpr qsizetype mostLateReports = 64;
            // Reports are set aside for takeLateReports() and the wait goes on. When 64 are
            // waiting, further ones are dropped until the list is taken.
            if (answer->kind != EchoReply::Kind::echo && m_lateReports.size() < mostLateReports)
                m_lateReports.append({answer->sequence, late});
            continue;
        }
        // An echo reply must come from the target itself. A report may come from a router on the
        // way, so its sender is not compared.
        if (answer->kind != EchoReply::Kind::echo || from == m_target.address)
            return reply;
    }
    return std::nullopt;
}

// Searches from the newest entry back, so that a sequence number used twice finds its latest
// sending.
std::optional<double> ICMPSocket::sentAt(quint16 sequence) const
{
    const auto sent = std::ranges::find(m_sentAt | std::views::reverse, sequence, &std::pair<quint16, double>::first);
    return sent != m_sentAt.rend() ? std::optional(sent->second) : std::nullopt;
}

std::optional<EchoReply::Kind> ICMPSocket::matchReply(QByteArrayView datagram, quint16 sequence) const
{
    const auto answer = answerIn(datagram);
    return answer && answer->sequence == sequence ? std::optional(answer->kind) : std::nullopt;
}

// A reply carries identifier and sequence in its own header; an error report carries them in the
// request it quotes. With IPv4 headers of 20 bytes, the report starts at byte 20, the quoted IP
// header at 28 and the quoted echo at 48, so the identifier is at 52 and the sequence at 54.
// ICMPv6 datagrams arrive without the outer IP header.
std::optional<ICMPSocket::Answer> ICMPSocket::answerIn(QByteArrayView datagram) const
{
    const bool isV6 = m_target.isV6;
    if (!isV6 && (datagram.isEmpty() || quint8(datagram[0]) >> 4 != 4))
        return std::nullopt;
    QByteArrayView message = isV6 ? datagram : skipIPv4Header(datagram);
    if (message.size() < icmpHeaderSize)
        return std::nullopt;

    const auto kind = kindOf(quint8(message[0]), isV6 ? Family::ipv6 : Family::ipv4);
    // Read before message moves on to the quoted request, whose own code says nothing about the
    // failure.
    const int code = quint8(message[1]);
    // An unknown type has no kind and also goes through here; the check of kind below turns it
    // away.
    if (kind != EchoReply::Kind::echo) {
        const QByteArrayView quoted = skip(message, icmpHeaderSize);
        message = isV6 ? skip(quoted, ipv6HeaderSize) : skipIPv4Header(quoted);
    }
    if (!kind || message.size() < icmpHeaderSize || qFromBigEndian<quint16>(message.data() + 4) != ident())
        return std::nullopt;
    return Answer{*kind, code, qFromBigEndian<quint16>(message.data() + 6)};
}

QString unreachableText(const EchoReply& reply)
{
    // As ping words them; the codes of IPv4 and IPv6 differ.
    static const QHash<int, QString> ipv4Texts{
        {0, "Net unreachable"},
        {1, "Host unreachable"},
        {2, "Protocol unreachable"},
        {3, "Port unreachable"},
        {4, "Fragmentation needed"},
        {5, "Source route failed"},
        {6, "Net unknown"},
        {7, "Host unknown"},
        {8, "Source host isolated"},
        {9, "Net prohibited"},
        {10, "Host prohibited"},
        {11, "Net unreachable for type of service"},
        {12, "Host unreachable for type of service"},
        {13, "Packet filtered"},
        {14, "Precedence violation"},
        {15, "Precedence cutoff"},
    };
    static const QHash<int, QString> ipv6Texts{
        {0, "No route"},
        {1, "Administratively prohibited"},
        {2, "Beyond scope of source address"},
        {3, "Address unreachable"},
        {4, "Port unreachable"},
        {5, "Source address failed policy"},
        {6, "Reject route"},
    };
    // The sender's address tells the family, since only IPv6 addresses contain a colon.
    const bool isV6 = reply.from.contains(':');
    return (isV6 ? ipv6Texts : ipv4Texts).value(reply.code, "Destination unreachable");
}

Target resolve(const QString& host, Family preferred)
{
    // Lets an IPv6 address be given as URLs write it: "[::1]" becomes "::1".
    static const QRegularExpression brackets(R"(\A[\[\]]+|[\[\]]+\z)");
    const QString name = trimmedOfSpaces(host).remove(brackets);
    const auto [addresses, failure] = Socket::lookUp(name);
    if (addresses.isEmpty())
        throw ProbeError::resolve(host, failure);
    // The preferred family is a wish: when the host has no such address, the first one found is
    // taken.
    const auto match = std::ranges::find(addresses, preferred == Family::ipv6 ? AF_INET6 : AF_INET, Socket::family);
    const QByteArray& chosen = match != addresses.end() ? *match : addresses.first();
    return {name, numericHost(chosen), Socket::family(chosen) == AF_INET6, chosen};
}

QStringList resolveAddresses(const QString& host)
{
    QStringList addresses;
    for (const QByteArray& address : Socket::resolve(host))
        addresses.append(numericHost(address));
    addresses.removeDuplicates();
    return addresses;
}

QString numericHost(const QByteArray& socketAddress)
{
    return Socket::name(socketAddress, NI_NUMERICHOST).value_or("");
}

std::optional<QString> reverseName(const QString& host)
{
    try {
        // NI_NAMEREQD makes the lookup fail where it would otherwise give the address back as
        // text. A name equal to the host tells nothing new and counts as none.
        const auto name = Socket::name(resolve(host).storage, NI_NAMEREQD);
        return name == host ? std::nullopt : name;
    } catch (const ProbeError&) {
        return std::nullopt;
    }
}

// The Internet checksum: the complement of the sum of 16-bit big-endian words, with an odd last
// byte taken as a high half. Carries are added back in: 0xFFFF + 0x0002 = 0x10001 folds to 0x0002,
// and the result is 0xFFFD.
quint16 checksum(QByteArrayView bytes)
{
    quint32 sum = 0;
    for (qsizetype offset = 0; offset < bytes.size(); ++offset)
        sum += quint32(quint8(bytes[offset])) << (offset % 2 == 0 ? 8 : 0);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

std::optional<double> tcpConnect(const Target& target, quint16 port, double timeout)
{
    return tryToConnect(target, port, timeout).time;
}

// The timeout becomes one deadline for the whole attempt. Exactly one outcome is filled in: time
// on success, or a nonzero error.
ConnectAttempt tryToConnect(const Target& target, quint16 port, double timeout)
{
    const double start = monotonicSeconds();
    const Socket::Connection connection = Socket::connect(Socket::withPort(target.storage, port), start + timeout);
    if (connection.error != 0)
        return {.error = connection.error};
    return {.time = (monotonicSeconds() - start) * 1000};
}

} // namespace pelorin::NetProbe
