#include "core/TcpRequest.h"

#include "core/NetError.h"
#include "core/OutsideText.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Socket.h"
#include "platform/WorkerPool.h"

#include <poll.h>

namespace pelorin {

namespace {

NetError failure(int error)
{
    return error == ETIMEDOUT ? NetError::timeout() : NetError::connection(systemErrorText(error));
}

// The resolver cannot be interrupted, so it is left behind when it takes too long.
Task<QByteArrayList> resolveWithin(QString host, double timeout)
{
    const Completion<QByteArrayList> addresses;
    const Run waiting;
    WorkerPool::network().post([addresses, host] { addresses.resolve(Socket::resolve(host)); });
    Clock::system().after(timeout, waiting.token(),
                          [addresses] { addresses.reject(std::make_exception_ptr(NetError::timeout())); });
    co_return co_await addresses;
}

void sendAll(const FileDescriptor& socket, QByteArrayView rest, double deadline)
{
    while (!rest.isEmpty()) {
        if (!Socket::wait(socket, POLLOUT, deadline))
            throw NetError::timeout();
        const ssize_t sent = send(socket.get(), rest.data(), size_t(rest.size()), MSG_NOSIGNAL);
        if (sent < 0 && errno != EAGAIN)
            throw failure(errno);
        rest = rest.sliced(std::max<ssize_t>(sent, 0));
    }
}

QByteArray receiveAll(const FileDescriptor& socket, qint64 maxBytes, double deadline)
{
    QByteArray answer;
    int error = 0;
    char buffer[65536];
    do {
        if (monotonicSeconds() >= deadline || !Socket::wait(socket, POLLIN, deadline)) {
            error = ETIMEDOUT;
            break;
        }
        const ssize_t size = recv(socket.get(), buffer, sizeof buffer, 0);
        if (size <= 0) {
            error = size < 0 ? errno : 0;
            break;
        }
        answer.append(buffer, size);
    } while (answer.size() < maxBytes);

    if (error != 0 && answer.isEmpty())
        throw failure(error);
    return answer;
}

} // namespace

Task<QString> tcpRequest(QString host, quint16 port, QString query, double timeout, qint64 maxBytes)
{
    const double deadline = monotonicSeconds() + timeout;
    const QByteArrayList addresses = co_await resolveWithin(host, timeout);
    if (addresses.isEmpty())
        throw NetError::connection("A server with that name could not be found.");

    co_return co_await WorkerPool::network().run([=] {
        const auto [socket, error] = Socket::connectToAny(addresses, port, deadline);
        if (error != 0)
            throw failure(error);
        sendAll(socket, query.toUtf8(), deadline);
        return utf8OrLatin1(receiveAll(socket, maxBytes, deadline));
    });
}

} // namespace pelorin
