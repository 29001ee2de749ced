#include "diagnostics/PingModel.h"

#include "core/Strings.h"
#include "diagnostics/ResolveTarget.h"

namespace pelorin {

namespace {

constexpr int payloadSize = 56;
constexpr double echoTimeout = 1;
constexpr double echoInterval = 1;

using NetProbe::EchoReply;

struct EchoResult {
    std::optional<EchoReply> reply;
    QList<NetProbe::LateReport> lateReports;
};

EchoResult echo(NetProbe::ICMPSocket& socket, quint16 sequence)
{
    const auto reply = socket.echo(sequence, std::nullopt, payloadSize, echoTimeout);
    return {reply, socket.takeLateReports()};
}

QString reportText(const EchoReply& report)
{
    return report.kind == EchoReply::Kind::unreachable ? NetProbe::unreachableText(report) : "Time to live exceeded";
}

void record(PingStatistics& figures, quint16 sequence, const EchoResult& result)
{
    for (const auto& [earlier, report] : result.lateReports)
        figures.recordReport(earlier, reportText(report), report.from);
    const auto& reply = result.reply;
    const bool isEcho = reply && reply->kind == EchoReply::Kind::echo;
    figures.record(isEcho ? std::optional(reply->rtt) : std::nullopt);
    if (reply && !isEcho)
        figures.recordReport(sequence, reportText(*reply), reply->from);
}

} // namespace

void PingModel::start(const QString& host)
{
    stop();
    const QString name = trimmedOfSpaces(host);
    if (name.isEmpty())
        return;
    statistics.setValue({});
    error = std::nullopt;
    target = std::nullopt;
    running = true;
    run(name, m_run.start());
}

void PingModel::stop()
{
    m_run.stop();
    running = false;
}

Task<> PingModel::run(QString host, RunToken token)
{
    try {
        const NetProbe::Target resolved = co_await resolveTarget(host);
        if (token.isStale())
            co_return;
        target = resolved;
        co_await pingLoop(resolved, token);
    } catch (const Error& failure) {
        if (token.isStale())
            co_return;
        error = failure.errorDescription();
        stop();
    }
}

Task<> PingModel::pingLoop(NetProbe::Target resolved, RunToken token)
{
    const auto socket = std::make_shared<NetProbe::ICMPSocket>(resolved);
    for (quint16 sequence = 1; !token.isStale(); ++sequence) {
        const double next = m_clock.uptime() + echoInterval;
        const EchoResult result = co_await WorkerPool::network().run([=] { return echo(*socket, sequence); });
        if (token.isStale())
            co_return;
        statistics.modify([&](PingStatistics& figures) { record(figures, sequence, result); });
        co_await m_clock.sleep(next - m_clock.uptime(), token);
    }
}

} // namespace pelorin
