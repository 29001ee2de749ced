/*
 * Asks the kernel over netlink for the TCP and UDP sockets of both IP families, and finds their
 * processes by walking the descriptor folders below /proc. A dump of open sockets and a notice of
 * a closed one carry the same record, so openSockets() and ClosingSockets::take() both hand it to
 * parseSocket(). The inode leads from an open socket to its owner in socketOwners().
 * ClosingSockets subscribes in its constructor, and take() then drains what the kernel has queued
 * since.
 */
#include "platform/SocketTable.h"

#include "platform/Netlink.h"

#include <QSet>

#include <libmnl/libmnl.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <linux/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pelorin {

using namespace Netlink;

namespace {

// Matches ::ffff:a.b.c.d. The words are in network byte order, so the constant is converted rather
// than the address.
bool isMappedV4(const quint32 (&address)[4])
{
    return address[0] == 0 && address[1] == 0 && address[2] == htonl(0xFFFF);
}

// Address and port come in network byte order. An address of zeros stays an empty text, which
// stands for any.
OpenSocket::End end(int family, const quint32* address, quint16 port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (std::any_of(address, address + (family == AF_INET ? 1 : 4), std::identity()))
        inet_ntop(family, address, text, sizeof text);
    return {QString::fromLatin1(text), ntohs(port)};
}

OpenSocket parseSocket(QByteArrayView message, OpenSocket::Protocol protocol)
{
    const auto record = recordIn<inet_diag_msg>(message);
    const auto counts = Attributes::after<inet_diag_msg>(message).value<tcp_info>(INET_DIAG_INFO);
    // An IPv6 socket that talks to an IPv4 peer is an IPv4 connection.
    const bool isMapped = record.idiag_family == AF_INET6 && isMappedV4(record.id.idiag_src);
    const int family = isMapped ? AF_INET : record.idiag_family;
    // The IPv4 part of a mapped address is the last of its four words, so both ends are read from
    // there.
    const int word = isMapped ? 3 : 0;
    // The cookie comes in two halves, the low one first: 5 and 1 make 0x100000005.
    return {
        .inode = record.idiag_inode,
        .cookie = record.id.idiag_cookie[0] | quint64(record.id.idiag_cookie[1]) << 32,
        .user = record.idiag_uid,
        .protocol = protocol,
        .isV6 = family == AF_INET6,
        .local = end(family, record.id.idiag_src + word, record.id.idiag_sport),
        .remote = end(family, record.id.idiag_dst + word, record.id.idiag_dport),
        .state = record.idiag_state,
        .bytesIn = counts.tcpi_bytes_received,
        .bytesOut = counts.tcpi_bytes_sent,
    };
}

// Calls back with the descriptor of the folder and the name of each entry that is a number.
void forEachNumberIn(const QByteArray& path, const std::function<void(int folder, const char* name)>& visit)
{
    // A process may have ended, or its folder may be closed to this user: opendir() then returns
    // null and the loop does not run.
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(path.constData()), closedir);
    while (const dirent* entry = folder ? readdir(folder.get()) : nullptr) {
        if (std::isdigit(entry->d_name[0]))
            visit(dirfd(folder.get()), entry->d_name);
    }
}

} // namespace

std::optional<QList<OpenSocket>> openSockets()
{
    QList<OpenSocket> sockets;
    // Shared by all four dumps, so an inode is listed once across protocols and families.
    QSet<quint32> seen;
    bool isAnswered = false;
    for (const auto protocol : {OpenSocket::Protocol::tcp, OpenSocket::Protocol::udp}) {
        for (const quint8 family : {AF_INET, AF_INET6}) {
            const inet_diag_req_v2 request{
                .sdiag_family = family,
                .sdiag_protocol = quint8(protocol == OpenSocket::Protocol::tcp ? IPPROTO_TCP : IPPROTO_UDP),
                .idiag_ext = 1 << (INET_DIAG_INFO - 1),
                .idiag_states = ~0U,
            };
            const auto take = [&](QByteArrayView message) {
                // Without an inode it belongs to no process; and a table that changes under the dump repeats entries.
                const quint32 inode = recordIn<inet_diag_msg>(message).idiag_inode;
                if (inode == 0 || seen.contains(inode))
                    return;
                seen.insert(inode);
                sockets.append(parseSocket(message, protocol));
            };
            // One answered dump is enough for a result; only when all four fail is it absent.
            isAnswered |= ask({NETLINK_SOCK_DIAG, SOCK_DIAG_BY_FAMILY, Request::Scope::all, bytesOf(request)}, take);
        }
    }
    return isAnswered ? std::optional(sockets) : std::nullopt;
}

QHash<quint32, qint32> socketOwners(const QList<OpenSocket>& sockets)
{
    // Only root can look into the processes of other users, so their sockets are left out. That
    // also lets the search end early, once nothing is wanted any more.
    QSet<quint32> wanted;
    for (const OpenSocket& socket : sockets) {
        if (socket.user == geteuid() || geteuid() == 0)
            wanted.insert(socket.inode);
    }
    QHash<quint32, qint32> owners;
    forEachNumberIn("/proc", [&](int, const char* process) {
        if (wanted.isEmpty())
            return;
        forEachNumberIn(QByteArray("/proc/") + process + "/fd", [&](int folder, const char* descriptor) {
            // readlinkat() adds no terminating zero, so the last byte is kept back for it. Longer
            // targets are cut, which does no harm to the comparison of the prefix.
            char target[32] = {};
            if (readlinkat(folder, descriptor, target, sizeof target - 1) <= 0 ||
                std::strncmp(target, "socket:[", 8) != 0)
                return;
            // "socket:[48213]" gives 48213. Removing the inode makes the first process found the
            // owner of a socket that several share.
            if (const auto inode = quint32(std::strtoul(target + 8, nullptr, 10)); wanted.remove(inode))
                owners.insert(inode, std::atoi(process));
        });
    });
    return owners;
}

ClosingSockets::ClosingSockets()
    : m_kernel(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_SOCK_DIAG))
{
    // Room for a few thousand sockets that close between two calls.
    const int room = 1 << 20;
    // The kernel caps the size at its own limit without an error, so the room may be smaller.
    setsockopt(m_kernel.get(), SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    const sockaddr_nl groups{
        .nl_family = AF_NETLINK,
        .nl_groups = 1U << (SKNLGRP_INET_TCP_DESTROY - 1) | 1U << (SKNLGRP_INET6_TCP_DESTROY - 1),
    };
    // Without the subscription the descriptor is closed, and take() returns an empty list.
    if (bind(m_kernel.get(), reinterpret_cast<const sockaddr*>(&groups), sizeof groups) != 0)
        m_kernel = FileDescriptor();
}

QList<OpenSocket> ClosingSockets::take()
{
    QList<OpenSocket> closed;
    // Captures nothing, so that it converts to the plain function pointer libmnl takes; the list
    // travels through the void pointer.
    const auto deliver = [](const nlmsghdr* message, void* list) {
        const QByteArrayView payload(static_cast<const char*>(mnl_nlmsg_get_payload(message)),
                                     qsizetype(mnl_nlmsg_get_payload_len(message)));
        if (message->nlmsg_type == SOCK_DIAG_BY_FAMILY && payload.size() >= qsizetype(sizeof(inet_diag_msg)))
            static_cast<QList<OpenSocket>*>(list)->append(parseSocket(payload, OpenSocket::Protocol::tcp));
        return MNL_CB_OK;
    };
    alignas(nlmsghdr) char buffer[32768];
    while (m_kernel.isOpen()) {
        const ssize_t size = recv(m_kernel.get(), buffer, sizeof buffer, 0);
        // ENOBUFS says that some were dropped; those that follow are still worth reading.
        if (size < 0 && errno == ENOBUFS)
            continue;
        // The socket does not block: an empty queue gives EAGAIN and ends the loop.
        if (size <= 0)
            break;
        // Notices answer no request, so zeros turn off the checks of sequence number and port.
        mnl_cb_run(buffer, size_t(size), 0, 0, deliver, &closed);
    }
    return closed;
}

} // namespace pelorin
