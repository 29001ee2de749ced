#include "diagnostics/SpeedTestModel.h"

#include "core/Endpoint.h"
#include "core/Fetch.h"
#include "core/NetProbe.h"
#include "core/Strings.h"
#include "diagnostics/SpeedHistory.h"
#include "network-status/NetworkMonitor.h"
#include "platform/WorkerPool.h"

#include <QThread>

namespace pelorin {

namespace {

// In seconds.
constexpr double tickLength = 0.25;
// Connecting and slow start are left out of the result.
constexpr double warmUp = 1;

// The server was reached and its answers did not count.
struct Refused : Error {
    using Error::Error;
};

QList<double> echoSeries(const QString& name, const RunToken& token)
{
    constexpr int echoCount = 20;
    constexpr int payloadSize = 56;
    const NetProbe::Target target = NetProbe::resolve(name);
    QList<double> roundTrips;
    try {
        NetProbe::ICMPSocket socket(target);
        for (quint16 sequence = 1; sequence <= echoCount && !token.isStale(); ++sequence) {
            const auto reply = socket.echo(sequence, std::nullopt, payloadSize, 1);
            if (reply && reply->kind == NetProbe::EchoReply::Kind::echo)
                roundTrips.append(reply->rtt);
            QThread::msleep(100);
        }
    } catch (const NetProbe::ProbeError&) {
        // Where ICMP is not permitted, the speeds can still be measured.
        return {};
    }
    return roundTrips;
}

} // namespace

SpeedTestSources SpeedTestSources::system()
{
    return {
        .echoes =
            [](const RunToken& token) {
                const QString name = QUrl("https://" + host(Endpoint::speedTest)).host();
                return WorkerPool::network().run([=] { return echoSeries(name, token); });
            },
        .startTransfers = [](SpeedCounter::Direction direction) -> ByteCount {
            return [counter = std::make_shared<SpeedCounter>(direction, tickLength)] { return counter->reading(); };
        },
        .publicIP = [] { return NetworkMonitor::shared().publicIP.value(); },
    };
}

Task<> SpeedTestModel::start()
{
    stop();
    for (auto* result : {&latency, &jitter, &download, &upload})
        result->setValue(std::nullopt);
    for (auto* samples : {&liveSamples, &downSamples, &upSamples})
        samples->setValue({});
    failure = QString();
    m_storedResult.reset();
    return run(m_run.start());
}

void SpeedTestModel::stop()
{
    m_run.stop();
    live = 0;
    if (isBusy())
        phase = Phase::idle;
}

QString SpeedTestModel::resultText() const
{
    const std::optional<double> measured = latency;
    return QString("Download %1 Mbps, upload %2 Mbps%3")
        .arg(mbpsText(download), mbpsText(upload), measured ? ", latency " + fixed(*measured, 0) + " ms" : "");
}

bool SpeedTestModel::isBusy() const
{
    return phase == Phase::latency || phase == Phase::download || phase == Phase::upload;
}

std::optional<IPDetails> SpeedTestModel::provider() const
{
    return providerOverride.value() ? providerOverride.value() : m_sources.publicIP();
}

Task<> SpeedTestModel::run(RunToken token)
{
    try {
        phase = Phase::latency;
        co_await measureLatency(token);
        for (const auto direction : {SpeedCounter::Direction::download, SpeedCounter::Direction::upload}) {
            if (token.isStale())
                co_return;
            const bool isUpload = direction == SpeedCounter::Direction::upload;
            phase = isUpload ? Phase::upload : Phase::download;
            const double speed = co_await measureTransfer(direction, token);
            if (token.isStale())
                co_return;
            (isUpload ? upload : download) = speed;
            (isUpload ? upSamples : downSamples) = liveSamples.value();
            liveSamples.setValue({});
            live = 0;
        }
        phase = Phase::done;
        storeResult();
    } catch (const Error& error) {
        if (token.isStale())
            co_return;
        failure = dynamic_cast<const Refused*>(&error) ? error.errorDescription() : QString(failureMessage);
        phase = Phase::failed;
        live = 0;
    }
}

Task<> SpeedTestModel::measureLatency(RunToken token)
{
    QList<double> roundTrips = co_await m_sources.echoes(token);
    if (token.isStale() || roundTrips.size() < 3)
        co_return;
    double differences = 0;
    for (qsizetype index = 1; index < roundTrips.size(); ++index)
        differences += std::abs(roundTrips[index] - roundTrips[index - 1]);
    latency = upperMedian(roundTrips);
    jitter = differences / double(roundTrips.size() - 1);
}

Task<double> SpeedTestModel::measureTransfer(SpeedCounter::Direction direction, RunToken token)
{
    struct Reading {
        double time;
        qint64 bytes;

        double speedSince(const Reading& earlier) const
        {
            return double(bytes - earlier.bytes) * 8 / (time - earlier.time);
        }
    };

    const auto transfers = m_sources.startTransfers(direction);
    const double windowStart = m_clock.uptime();
    Reading last{windowStart, 0};
    std::optional<QString> refusal;
    std::optional<Reading> base;
    while (last.time - windowStart < m_sources.window) {
        if (!co_await m_clock.sleep(tickLength, token))
            co_return 0.0;
        const TransferReading reading = transfers();
        const Reading now{m_clock.uptime(), reading.bytes};
        refusal = reading.refusal;
        const double speed = now.speedSince(last);
        live = std::max(0.0, live == 0 ? speed : 0.4 * speed + 0.6 * live);
        liveSamples = liveSamples.value() + QList{live.value()};
        if (!base && now.time - windowStart >= warmUp)
            base = now;
        last = now;
    }
    if ((!base || last.bytes <= base->bytes) && refusal)
        throw Refused(*refusal);
    if (!base || last.bytes <= base->bytes)
        throw Error(failureMessage);
    co_return last.speedSince(*base);
}

void SpeedTestModel::storeResult()
{
    const IPDetails details = provider().value_or(IPDetails());
    m_storedResult = QUuid::createUuid();
    SpeedHistory::add({
        .id = *m_storedResult,
        .date = m_clock.now(),
        .down = download.value().value_or(0),
        .up = upload.value().value_or(0),
        .latency = latency,
        .jitter = jitter,
        .server = serverCode,
        .provider = details.isp ? details.isp : details.org,
    });
}

Task<> SpeedTestModel::fetchServerCode()
{
    const RunToken token = m_lifetime.token();
    const HttpRequest request{.url = "https://" + host(Endpoint::speedTest) + "/cdn-cgi/trace",
                              .connection = HttpRequest::Connection::fresh};
    try {
        const HttpResponse response = co_await sharedSession().send(request, token);
        if (token.isStale())
            co_return;
        const QString key = "colo=";
        const QStringList lines = nonEmptyLines(QString::fromUtf8(response.body));
        const auto line = std::ranges::find_if(lines, [&](const QString& text) { return text.startsWith(key); });
        serverCode = line != lines.end() ? std::optional(line->mid(key.size())) : std::nullopt;
    } catch (const TransportError&) {
        co_return;
    }
}

QString mbpsText(std::optional<double> bitsPerSecond)
{
    if (!bitsPerSecond)
        return noValue;
    const double megabits = *bitsPerSecond / 1e6;
    return fixed(megabits, megabits >= 100 ? 0 : megabits >= 10 ? 1 : 2);
}

} // namespace pelorin
