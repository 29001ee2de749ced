#pragma once

#include "platform/FileDescriptor.h"

#include <QHash>
#include <QString>

#include <optional>

// The TCP and UDP sockets of this machine. The calls block: use a worker thread.
namespace pelorin {

struct OpenSocket {
    enum class Protocol { tcp, udp };
    struct End {
        // Empty, and zero, for any.
        QString address;
        quint16 port = 0;
    };

    quint32 inode = 0;
    // The kernel's name for the socket, which it keeps until the socket is gone.
    quint64 cookie = 0;
    quint32 user = 0;
    Protocol protocol = Protocol::tcp;
    bool isV6 = false;
    End local;
    End remote;
    // One of the kernel's TCP_ states.
    int state = 0;
    // The kernel counts them for TCP only.
    quint64 bytesIn = 0;
    quint64 bytesOut = 0;
};

// Absent when the kernel does not tell.
std::optional<QList<OpenSocket>> openSockets();

// The process that holds each socket, by inode. Those of other users cannot be seen.
QHash<quint32, qint32> socketOwners(const QList<OpenSocket>&);

// The last counts of the TCP sockets that close while this lives. A closed socket has no inode or user any more: only
// its cookie tells which one it was.
class ClosingSockets {
public:
    ClosingSockets();

    // Those that closed since the last call. Some are missing when more close than the kernel can hold.
    QList<OpenSocket> take();

private:
    FileDescriptor m_kernel;
};

} // namespace pelorin
