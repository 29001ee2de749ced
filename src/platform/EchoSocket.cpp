/*
 * Sends ICMP echo requests and receives replies and ICMP errors, through a ping socket or, where
 * that is refused, a raw one. The two deliver different bytes, which receive() brings into one
 * form: IPv4 messages begin with an IP header, IPv6 messages do not. A ping socket's errors wait
 * in a queue of their own, which receive() reads first and send() empties before sending.
 */
#include "platform/EchoSocket.h"

#include "platform/Socket.h"

#include <QRandomGenerator>

#include <system_error>

#include <cerrno>

#include <linux/errqueue.h>
#include <netinet/in.h>

namespace pelorin {

namespace {

constexpr int bufferSize = 1500;

// Gives 1 to 65535, as the upper bound is exclusive. Binding to port 0 would let the kernel
// choose, and m_identifier would not match.
quint16 randomIdentifier()
{
    return quint16(QRandomGenerator::global()->bounded(1, 65536));
}

void setOption(const FileDescriptor& socket, int level, int option, int value)
{
    setsockopt(socket.get(), level, option, &value, sizeof value);
}

qsizetype addressSize(int family)
{
    return family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

} // namespace

EchoSocket::EchoSocket(int family) : m_family(family), m_identifier(randomIdentifier())
{
    constexpr int flags = SOCK_NONBLOCK | SOCK_CLOEXEC;
    const int protocol = family == AF_INET6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP);
    m_socket = FileDescriptor(socket(family, SOCK_DGRAM | flags, protocol));
    if (!m_socket.isOpen()) {
        // Kept because the raw attempt overwrites errno, while pingSocketAdvice() needs the reason
        // why the ping socket was refused.
        const int refusal = errno;
        m_socket = FileDescriptor(socket(family, SOCK_RAW | flags, protocol));
        // A raw socket sends the packet's identifier unchanged and gets ICMP errors as ordinary
        // messages, so it needs neither the bind nor the error queue.
        m_isRaw = true;
        if (!m_socket.isOpen())
            throw std::system_error(refusal, std::generic_category());
        return;
    }
    if (!bindIdentifier())
        throw std::system_error(errno, std::generic_category());
    if (family == AF_INET6)
        setOption(m_socket, IPPROTO_IPV6, IPV6_RECVERR, 1);
    else
        setOption(m_socket, IPPROTO_IP, IP_RECVERR, 1);
}

// A ping socket overwrites the identifier with its port, and by default shares that port and so loses replies.
bool EchoSocket::bindIdentifier()
{
    setOption(m_socket, SOL_SOCKET, SO_REUSEADDR, 0);
    const sockaddr_storage any{.ss_family = sa_family_t(m_family)};
    // Only an identifier in use is worth another draw. On success the loop ends before the next
    // draw, so m_identifier stays the bound one.
    for (int attempt = 0; attempt < 32; ++attempt, m_identifier = randomIdentifier()) {
        const QByteArray address =
            Socket::withPort({reinterpret_cast<const char*>(&any), addressSize(m_family)}, m_identifier);
        if (bind(m_socket.get(), Socket::raw(address), socklen_t(address.size())) == 0)
            return true;
        if (errno != EADDRINUSE)
            break;
    }
    return false;
}

void EchoSocket::setHopLimit(int hops)
{
    if (m_family == AF_INET6)
        setOption(m_socket, IPPROTO_IPV6, IPV6_UNICAST_HOPS, hops);
    else
        setOption(m_socket, IPPROTO_IP, IP_TTL, hops);
}

bool EchoSocket::send(const QByteArray& packet, const QByteArray& address)
{
    // An unread error about an earlier request would fail this one.
    while (!m_isRaw && receiveError()) {
    }
    return sendto(m_socket.get(), packet.constData(), size_t(packet.size()), 0, Socket::raw(address),
                  socklen_t(address.size())) > 0;
}

std::optional<EchoSocket::Datagram> EchoSocket::receive()
{
    if (auto error = m_isRaw ? std::nullopt : receiveError())
        return error;

    char buffer[bufferSize];
    sockaddr_storage sender{};
    socklen_t senderSize = sizeof sender;
    const ssize_t size =
        recvfrom(m_socket.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &senderSize);
    if (size <= 0)
        return std::nullopt;
    const QByteArray message(buffer, size);
    // An IPv4 raw socket delivers the IP header itself; only the IPv4 ping socket needs one put in
    // front.
    return Datagram{m_isRaw || m_family == AF_INET6 ? message : withHeader(message),
                    {reinterpret_cast<const char*>(&sender), qsizetype(senderSize)}};
}

// Takes one entry off the error queue and rebuilds the ICMP message from it. No value means that
// the queue gave nothing; an empty Datagram means that an entry without an ICMP error was taken,
// so send() goes on emptying.
std::optional<EchoSocket::Datagram> EchoSocket::receiveError()
{
    char request[bufferSize];
    alignas(cmsghdr) char control[512];
    iovec vector{request, sizeof request};
    msghdr header{.msg_iov = &vector, .msg_iovlen = 1, .msg_control = control, .msg_controllen = sizeof control};
    const ssize_t size = recvmsg(m_socket.get(), &header, MSG_ERRQUEUE);
    if (size < 0)
        return std::nullopt;

    for (cmsghdr* entry = CMSG_FIRSTHDR(&header); entry; entry = CMSG_NXTHDR(&header, entry)) {
        if (entry->cmsg_type != (m_family == AF_INET6 ? IPV6_RECVERR : IP_RECVERR))
            continue;
        const auto* error = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(entry));
        if (error->ee_origin != SO_EE_ORIGIN_ICMP && error->ee_origin != SO_EE_ORIGIN_ICMP6)
            continue;
        // Eight bytes of ICMP header, then the quoted IP header and request. For a 64-byte request
        // that is 8 + 40 + 64 = 112 bytes with IPv6, and 20 + 8 + 20 + 64 = 112 with IPv4.
        QByteArray message(8, 0);
        message[0] = char(error->ee_type);
        message[1] = char(error->ee_code);
        message += withHeader({request, size});
        return Datagram{m_family == AF_INET6 ? message : withHeader(message),
                        {reinterpret_cast<const char*>(SO_EE_OFFENDER(error)), addressSize(m_family)}};
    }
    return Datagram{};
}

// The kernel keeps the real header to itself; readers only need its version and length.
QByteArray EchoSocket::withHeader(const QByteArray& message) const
{
    QByteArray header(m_family == AF_INET6 ? 40 : 20, 0);
    // The upper half of the byte is the version. In 0x45 the lower half is the length in 4-byte
    // words: 5 × 4 = 20 bytes.
    header[0] = m_family == AF_INET6 ? 0x60 : 0x45;
    return header + message;
}

QString pingSocketAdvice(int error)
{
    return error == EACCES ? R"(Allow ping sockets with: sudo sysctl -w net.ipv4.ping_group_range="0 2147483647")"
                           : QString();
}

} // namespace pelorin
