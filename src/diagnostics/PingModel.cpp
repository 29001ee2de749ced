#include "diagnostics/PingModel.h"

#include "core/Strings.h"
#include "diagnostics/ResolveTarget.h"

namespace pelorin {

namespace {

constexpr int payloadSize = 56;
constexpr double echoTimeout = 1;
constexpr double echoInterval = 1;

std::optional<double> replyTime(NetProbe::ICMPSocket& socket, quint16 sequence)
{
    const auto reply = socket.echo(sequence, std::nullopt, payloadSize, echoTimeout);
    return reply && reply->kind == NetProbe::EchoReply::Kind::echo ? std::optional(reply->rtt) : std::nullopt;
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
        const auto rtt = co_await WorkerPool::network().run([=] { return replyTime(*socket, sequence); });
        if (token.isStale())
            co_return;
        statistics.modify([&](PingStatistics& figures) { figures.record(rtt); });
        co_await m_clock.sleep(next - m_clock.uptime(), token);
    }
}

} // namespace pelorin
