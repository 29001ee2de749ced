#include "infra-monitor/Check.h"

#include "core/Endpoint.h"
#include "core/Fetch.h"
#include "core/NetProbe.h"
#include "core/Strings.h"
#include "infra-monitor/Pacer.h"
#include "platform/Files.h"
#include "platform/Socket.h"
#include "platform/TlsHandshake.h"
#include "platform/WorkerPool.h"

#include <QStringDecoder>

namespace pelorin {

namespace {

using Flow = HttpRequest::Flow;

using enum CheckResult::Failure;

CheckResult success(double ms, std::optional<QByteArray> peer = std::nullopt)
{
    if (peer && !Socket::isOnTheInternet(*peer))
        peer.reset();
    return {.ok = true, .ms = ms, .answeredFrom = std::move(peer)};
}

CheckResult failure(const QString& message, CheckResult::Failure kind)
{
    return {.message = message, .failure = kind};
}

// Looks for a text, in any case, in the first two million bytes of a body that arrives in pieces.
class KeywordSearch {
public:
    explicit KeywordSearch(QString keyword) : m_keyword(std::move(keyword)) {}

    bool isFound() const { return m_isFound; }

    Flow take(QByteArrayView piece)
    {
        piece = piece.first(std::min(piece.size(), m_bytesLeft));
        m_bytesLeft -= piece.size();
        m_window = m_window.right(m_keyword.size()) + QString(m_decoder(piece));
        m_isFound = m_isFound || m_window.contains(m_keyword, Qt::CaseInsensitive);
        return m_isFound || m_bytesLeft == 0 ? Flow::finish : Flow::proceed;
    }

private:
    QString m_keyword;
    QString m_window;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    qsizetype m_bytesLeft = 2'000'000;
    bool m_isFound = false;
};

QString lookupFailureText(Socket::LookupFailure failure)
{
    using enum Socket::LookupFailure;
    switch (failure) {
    case noSuchName: return "No such name";
    case noRecords: return "No records";
    case timedOut: return "Resolver timed out";
    case none:
    case resolverFailed: break;
    }
    return "Resolver failed";
}

// A resolver that cannot reach the servers of a name times out or fails; only they can say that it has no records.
CheckResult lookupFailure(Socket::LookupFailure why, const QString& text)
{
    using enum Socket::LookupFailure;
    return failure(text, why == noSuchName || why == noRecords ? answer : silence);
}

// Of a host name that a check could not use.
CheckResult unresolved(Socket::LookupFailure why)
{
    return lookupFailure(why, why == Socket::LookupFailure::none ? "Couldn't resolve host" : lookupFailureText(why));
}

// Said of a connection that was not made.
QString connectionErrorText(int error)
{
    switch (error) {
    case ECONNREFUSED: return "Connection refused";
    case ETIMEDOUT: return "Timed out";
    case EHOSTUNREACH: return "No route to host";
    case ENETUNREACH:
    case ENETDOWN: return "Network unreachable";
    default: return systemErrorText(error);
    }
}

CheckResult connectionFailure(int error)
{
    return failure(connectionErrorText(error), error == ECONNREFUSED ? answer : silence);
}

CheckResult urlFailure(const TransportError& error)
{
    using enum TransportError::Kind;
    switch (error.kind) {
    case timedOut: return failure("Timed out", silence);
    case cannotFindHost: return failure("Couldn't resolve host", silence);
    case cannotConnect: return failure("Connection refused", answer);
    case noRoute: return connectionFailure(EHOSTUNREACH);
    case notConnected: return connectionFailure(ENETUNREACH);
    case connectionLost: return failure("Connection lost", silence);
    case cancelled: return failure(error.errorDescription(), silence);
    case certificateUntrusted:
    case secureConnectionFailed: return failure("TLS / certificate error", answer);
    default: return failure(error.errorDescription(), answer);
    }
}

Task<CheckResult> checkHTTP(MonitorConfig monitor)
{
    // A thread for each check that may begin with others, so that their handshakes do not wait for one another's.
    static HttpClient monitorSession(userAgent(), Pacer::places);
    const auto url = normalizedURL(monitor.target);
    if (!url)
        co_return failure("Invalid URL", answer);

    const QString keyword = trimmedOfSpaces(monitor.keyword);
    const auto search = std::make_shared<KeywordSearch>(keyword);
    HttpRequest request{.url = *url,
                        .idleTimeout = monitor.boundedTimeout(),
                        .totalTimeout = 3 * monitor.boundedTimeout(),
                        // An old connection says nothing about whether the server still accepts new ones.
                        .connection = HttpRequest::Connection::fresh,
                        .inspect =
                            [keyword, expected = monitor.expectedStatus](const HttpResponse& head) {
                                return !keyword.isEmpty() && statusMatches(head.status, expected) ? Flow::proceed
                                                                                                  : Flow::finish;
                            },
                        .receive = [search](const HttpResponse&, QByteArrayView piece) { return search->take(piece); }};
    try {
        const HttpResponse response = co_await monitorSession.send(std::move(request));
        if (!statusMatches(response.status, monitor.expectedStatus))
            co_return failure("HTTP " + QString::number(response.status), answer);
        if (!keyword.isEmpty() && !search->isFound())
            co_return failure("“" + keyword + "” not found", answer);
        co_return success(response.headMilliseconds, Socket::numericAddress(response.peerAddress, response.peerPort));
    } catch (const TransportError& error) {
        if (error.kind != TransportError::Kind::cannotFindHost)
            co_return urlFailure(error);
    }
    // The client does not say why the name was not found, so the resolver is asked once more.
    const QString host = url->host();
    co_return unresolved(co_await WorkerPool::network().run([host] { return Socket::lookUp(host).failure; }));
}

CheckResult checkPing(const MonitorConfig& monitor)
{
    NetProbe::ICMPSocket socket(NetProbe::resolve(monitor.target));
    // Connecting a datagram socket only looks up the route.
    if (const int error = Socket::beginConnect(socket.target().storage, SOCK_DGRAM).error; error != 0)
        return connectionFailure(error);
    using Kind = NetProbe::EchoReply::Kind;
    // In the words of the router's latest report, which may come after the next echo was sent.
    std::optional<QString> unreachable;
    const auto take = [&](const NetProbe::EchoReply& report) {
        if (report.kind == Kind::unreachable)
            unreachable = NetProbe::unreachableText(report);
    };
    for (quint16 sequence = 1; sequence <= 3; ++sequence) {
        // An answer that comes after the next echo was sent still tells that the host answers, on a slow link.
        const auto reply = socket.echo(sequence, std::nullopt, 56, std::min(monitor.boundedTimeout(), 3.0), 1);
        if (reply && reply->kind == Kind::echo)
            return success(reply->rtt);
        for (const NetProbe::LateReport& late : socket.takeLateReports())
            take(late.reply);
        if (reply)
            take(*reply);
    }
    return failure(unreachable.value_or("No reply"), silence);
}

CheckResult checkTCP(const MonitorConfig& monitor)
{
    const auto peer = parseHostPort(monitor.target);
    if (!peer)
        return failure("Use host:port", answer);
    const NetProbe::Target target = NetProbe::resolve(peer->host);
    const auto [ms, error] = NetProbe::tryToConnect(target, peer->port, monitor.boundedTimeout());
    return ms ? success(*ms, Socket::withPort(target.storage, peer->port)) : connectionFailure(error);
}

CheckResult checkDNS(const MonitorConfig& monitor)
{
    const double start = monotonicSeconds();
    const auto [found, why] = Socket::lookUp(monitor.target);
    const double ms = (monotonicSeconds() - start) * 1000;
    QStringList addresses;
    for (const QByteArray& address : found)
        addresses.append(NetProbe::numericHost(address));
    addresses.removeDuplicates();
    if (addresses.isEmpty())
        return lookupFailure(why, lookupFailureText(why));
    const QString expected = trimmedOfSpaces(monitor.expectedAddress);
    if (!expected.isEmpty() && !addresses.contains(expected))
        return failure("Resolves to " + addresses.mid(0, 2).join(", "), answer);
    return success(ms);
}

Task<CheckResult> onWorker(CheckResult (*blockingCheck)(const MonitorConfig&), MonitorConfig monitor)
{
    try {
        co_return co_await WorkerPool::network().run([=] { return blockingCheck(monitor); });
    } catch (const NetProbe::ProbeError& error) {
        if (error.kind == NetProbe::ProbeError::Kind::resolve)
            co_return unresolved(error.lookupFailure);
        const QString advice = error.advice.isEmpty() ? QString() : ". " + error.advice;
        // Nothing on the network can mend this computer's settings.
        co_return failure("Couldn't open ICMP socket" + advice, answer);
    }
}

Task<CheckResult> checkByKind(const MonitorConfig& monitor)
{
    switch (monitor.kind) {
    case MonitorKind::http: return checkHTTP(monitor);
    case MonitorKind::ping: return onWorker(&checkPing, monitor);
    case MonitorKind::tcp: return onWorker(&checkTCP, monitor);
    case MonitorKind::dns: return onWorker(&checkDNS, monitor);
    }
    Q_UNREACHABLE();
}

bool itemMatches(int status, const QString& item)
{
    QList<qint64> numbers;
    for (const QString& part : item.split('-')) {
        bool isNumber = false;
        if (const qint64 number = part.toLongLong(&isNumber); isNumber)
            numbers.append(number);
    }
    if (numbers.size() == 2)
        return status >= numbers[0] && status <= std::max(numbers[0], numbers[1]);
    return !numbers.isEmpty() && status == numbers[0];
}

} // namespace

Task<CheckResult> check(MonitorConfig monitor)
{
    const Run run;
    co_await Pacer::shared().waitForTurn(run.token());
    const QDateTime date = QDateTime::currentDateTimeUtc();
    monitor.target = monitor.target.trimmed();
    CheckResult result = co_await checkByKind(monitor);
    result.date = date;
    co_return result;
}

bool statusMatches(int status, const QString& expected)
{
    QStringList items = expected.split(',');
    items.removeIf([](const QString& item) { return trimmedOfSpaces(item).isEmpty(); });
    if (items.isEmpty())
        return status >= 200 && status <= 399;
    return std::ranges::any_of(items, [&](const QString& item) { return itemMatches(status, item); });
}

Task<Reachability> probeInternet(QByteArrayList servers)
{
    // A pool of its own: it must answer when a thousand checks hang.
    static const WorkerPool pool("internet", 2);
    return pool.run([servers, hosts = QStringList{host(Endpoint::internetProbe), host(Endpoint::secondInternetProbe)}] {
        QByteArrayList addresses = servers;
        for (const QString& host : hosts) {
            try {
                addresses.append(Socket::withPort(NetProbe::resolve(host).storage, 443));
            } catch (const NetProbe::ProbeError&) {
            }
        }
        // Four connections whose first request was answered are rare where as much as every third packet is lost, and
        // usual where one in twenty is. The kernel tells which request was answered, also on a link so slow that it
        // asked again before the first answer could come.
        constexpr int followers = 3;
        // Past the round trips of a satellite or a crowded mobile link.
        constexpr double longestConnection = 7;
        // First to all at once, so that a target that this network drops costs no time.
        const double start = monotonicSeconds();
        const Socket::Connection first = Socket::connectToFirst(addresses, start + longestConnection);
        if (first.error != 0)
            return Reachability::unreachable;
        // Then to the one that answered: of several asked at once, one is answered at first by luck even under heavy
        // loss.
        const QByteArray answered = Socket::peerAddress(first.socket);
        const double firstTook = monotonicSeconds() - start;
        if (!Socket::wasAnsweredAtFirst(first.socket, firstTook) || answered.isEmpty())
            return Reachability::unsteady;
        // Answered at first, they come about as soon as the first did. One that has not come a retry's wait later has
        // lost a packet, and so the probe need not wait for it.
        constexpr double firstRetry = 1;
        const auto more =
            Socket::connectToAll(QByteArrayList(followers, answered), monotonicSeconds() + 2 * firstTook + firstRetry);
        const bool isSteady = std::ranges::all_of(more, [](const Socket::TimedConnection& attempt) {
            return Socket::wasAnsweredAtFirst(attempt.connection.socket, attempt.seconds);
        });
        return isSteady ? Reachability::steady : Reachability::unsteady;
    });
}

Task<std::optional<QDateTime>> fetchCertificateExpiry(QUrl url, double timeout)
{
    // The monitors of one server share a handshake, also those that ask while it is under way.
    struct Shared {
        bool isDone = false;
        std::optional<QDateTime> notAfter;
        std::vector<Completion<std::optional<QDateTime>>> waiting;
    };
    constexpr double sharedSeconds = 10;
    static QHash<std::pair<QString, quint16>, std::shared_ptr<Shared>> recent;
    const std::pair server(url.host(QUrl::FullyEncoded), quint16(url.port(443)));

    if (const std::shared_ptr<Shared> shared = recent.value(server)) {
        if (shared->isDone)
            co_return std::optional(shared->notAfter);
        const Completion<std::optional<QDateTime>> turn = shared->waiting.emplace_back();
        co_return co_await turn;
    }
    const auto shared = std::make_shared<Shared>();
    recent.insert(server, shared);
    const Run run;
    co_await Pacer::shared().waitForTurn(run.token());
    const TlsHandshake handshake = co_await tlsHandshake(server.first, server.second, timeout);
    shared->isDone = true;
    shared->notAfter = handshake.notAfter;
    for (const auto& waiting : std::exchange(shared->waiting, {}))
        waiting.resolve(handshake.notAfter);
    if (!handshake.notAfter)
        recent.remove(server);
    else
        Clock::system().after(sharedSeconds, {}, [server, shared] {
            if (recent.value(server) == shared)
                recent.remove(server);
        });
    co_return handshake.notAfter;
}

} // namespace pelorin
