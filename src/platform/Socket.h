#pragma once

#include "platform/FileDescriptor.h"

#include <QByteArrayList>
#include <QString>

#include <optional>
#include <vector>

#include <sys/socket.h>

// Blocking socket calls, for worker threads. An address is the bytes of a sockaddr; a deadline is in
// monotonicSeconds().
namespace pelorin::Socket {

const sockaddr* raw(const QByteArray& address);
int family(const QByteArray& address);
QByteArray withPort(QByteArray address, quint16 port);
// Of a numeric IPv4 or IPv6 address; nothing for any other text.
std::optional<QByteArray> numericAddress(const QString& text, quint16 port);
// Outside this computer and the private, shared and link-local networks: an answer from there has crossed the internet.
bool isOnTheInternet(const QByteArray& address);

// Why a host has no addresses.
enum class LookupFailure { none, noSuchName, noRecords, timedOut, resolverFailed };

struct Lookup {
    // IPv4 and IPv6, in the resolver's order.
    QByteArrayList addresses;
    LookupFailure failure = LookupFailure::none;
};

Lookup lookUp(const QString& host);
// The addresses alone; empty when there are none.
QByteArrayList resolve(const QString& host);
// getnameinfo() with the given flags.
std::optional<QString> name(const QByteArray& address, int flags);

// The name of a TCP port in the system's services database.
std::optional<QString> serviceName(quint16 port);

// False when the deadline passes first.
bool wait(const FileDescriptor&, short events, double deadline);

struct Connection {
    FileDescriptor socket;
    // An error number, 0 when connected.
    int error = 0;
};

// Does not wait. The socket becomes writable when the attempt is over; connectionError() then tells how it went.
Connection beginConnect(const QByteArray& address, int type = SOCK_STREAM);
int connectionError(const FileDescriptor&);
// The address that a connected socket is connected to, in the form that connect() takes; empty where there is none.
QByteArray peerAddress(const FileDescriptor&);

// A non-blocking TCP connection.
Connection connect(const QByteArray& address, double deadline);
// Tries the addresses in turn, each with its share of the time left.
Connection connectToAny(const QByteArrayList& addresses, quint16 port, double deadline);
// Tries them all at once, each with its own port: the first connection made wins. The error is that of the last
// attempt to fail.
Connection connectToFirst(const QByteArrayList& addresses, double deadline);

struct TimedConnection {
    Connection connection;
    // From the start of the attempt until it ended.
    double seconds = 0;
};
// Tries them all at once, each to the end: one result for each address, in their order.
std::vector<TimedConnection> connectToAll(const QByteArrayList& addresses, double deadline);

// Whether the server answered the first request of a TCP connection that took this long to make, as the kernel tells:
// false where it answered only a request sent again, or where the kernel cannot tell. A slow answer to the first is no
// lost packet.
bool wasAnsweredAtFirst(const FileDescriptor& socket, double secondsToConnect);

// True for a socket whose connect() to an unused local port was answered by itself.
bool isConnectedToItself(const FileDescriptor&);

// Whether a socket that someone else owns is a TCP connection from this local port to this numeric address and port.
bool isConnection(int socket, quint16 localPort, const QString& peer, quint16 peerPort);
// Whether the peer's kernel has acknowledged every byte written to this TCP connection, which still stands: a reset
// empties the queue, which then tells nothing.
bool isAllWrittenAcknowledged(int socket);
// How long ago the peer's kernel last sent anything on this TCP connection, an acknowledgement or data; nothing where
// the kernel cannot tell.
std::optional<double> secondsSincePeerHeard(int socket);

} // namespace pelorin::Socket
