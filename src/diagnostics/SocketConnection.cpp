#include "diagnostics/SocketConnection.h"

#include "core/NetProbe.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Socket.h"
#include "platform/WorkerPool.h"

namespace pelorin {

namespace {

constexpr double connectTimeout = 60;
// For an address that is not the host's last.
constexpr double fallbackTimeout = 5;
constexpr size_t largestMessage = 65536;
constexpr int mostReadsAtOnce = 500;
constexpr qsizetype mostBytesAtOnce = 1 << 20;

} // namespace

Task<std::optional<QString>> SocketConnection::open(QString host, quint16 port)
{
    QByteArrayList addresses = co_await WorkerPool::network().run([host] { return Socket::resolve(host); });
    if (addresses.isEmpty())
        co_return NetProbe::ProbeError::resolve(host).errorDescription();
    // UDP cannot tell which address is listened on, so it matters that the choice is that of the other tools.
    std::ranges::stable_partition(addresses, [](const QByteArray& each) { return Socket::family(each) == AF_INET; });

    int error = ECANCELED;
    while (error != 0 && !addresses.isEmpty() && !m_token.isStale()) {
        const QByteArray address = Socket::withPort(addresses.takeFirst(), port);
        error = co_await connect(address, addresses.isEmpty() ? connectTimeout : fallbackTimeout);
    }
    co_return error == 0 ? std::nullopt : std::optional(systemErrorText(error));
}

Task<int> SocketConnection::connect(QByteArray address, double timeout)
{
    auto [socket, error] = Socket::beginConnect(address, m_transport == Transport::udp ? SOCK_DGRAM : SOCK_STREAM);
    if (error != 0)
        co_return error;
    m_socket = std::move(socket);
    const bool isAnswered = co_await becomesReady(QSocketNotifier::Write, timeout);
    co_return isAnswered ? Socket::connectionError(m_socket) : ETIMEDOUT;
}

Task<std::optional<QString>> SocketConnection::send(QByteArray message)
{
    do {
        const ssize_t sent = ::send(m_socket.get(), message.constData(), size_t(message.size()), MSG_NOSIGNAL);
        if (sent == message.size())
            co_return std::nullopt;
        if (sent < 0 && errno != EAGAIN)
            co_return systemErrorText(errno);
        message.remove(0, std::max<ssize_t>(sent, 0));
    } while (co_await becomesReady(QSocketNotifier::Write));
    co_return systemErrorText(ECANCELED);
}

Task<SocketConnection::Arrivals> SocketConnection::receive()
{
    Arrivals arrivals;
    if (!co_await becomesReady(QSocketNotifier::Read))
        co_return arrivals;

    QByteArray buffer(largestMessage, Qt::Uninitialized);
    for (qsizetype reads = 0, bytes = 0; reads < mostReadsAtOnce && bytes < mostBytesAtOnce; ++reads) {
        const ssize_t size = recv(m_socket.get(), buffer.data(), largestMessage, 0);
        if (size < 0 && errno != EAGAIN)
            arrivals.error = systemErrorText(errno);
        arrivals.isComplete = size == 0 && m_transport == Transport::tcp;
        if (size < 0 || arrivals.isComplete)
            break;
        if (size > 0)
            arrivals.messages.append(buffer.first(size));
        bytes += size;
    }
    co_return arrivals;
}

Task<bool> SocketConnection::becomesReady(QSocketNotifier::Type type, std::optional<double> timeout)
{
    const Completion<bool> ready;
    QSocketNotifier notifier(m_socket.get(), type);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        notifier.setEnabled(false);
        ready.resolve(true);
    });
    const auto giveUp = [ready] { ready.resolve(false); };
    const std::stop_callback onStale(m_token.stopToken(), giveUp);
    const Run waiting;
    if (timeout)
        Clock::system().after(*timeout, waiting.token(), giveUp);
    const bool isReady = co_await ready;
    co_return isReady && !m_token.isStale();
}

} // namespace pelorin
