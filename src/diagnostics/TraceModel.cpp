#include "diagnostics/TraceModel.h"

#include "core/Strings.h"
#include "diagnostics/PrivateAddress.h"
#include "diagnostics/ResolveTarget.h"

namespace pelorin {

namespace {

using NetProbe::EchoReply;

constexpr int payloadSize = 56;
constexpr double probeTimeout = 2;
constexpr double roundInterval = 1;
constexpr int sequencesPerRound = 64;

struct HopInfo {
    std::optional<QString> network;
    std::optional<QString> flag;
};

// Successful lookups, shared by all traces: the geolocation service allows only so many requests a minute.
QHash<QString, HopInfo> hopInfoCache;

Task<HopInfo> hopInfo(QString address, RunToken token)
{
    if (isPrivateAddress(address))
        co_return HopInfo{.network = "Private network"};
    try {
        if (!hopInfoCache.contains(address)) {
            const IPDetails details = co_await fetchIPDetails(address, token);
            if (details.status == "success")
                hopInfoCache.insert(address, {TraceModel::networkText(details), details.flag()});
        }
    } catch (const Error&) {
        // The hop goes without; the next trace asks again.
    }
    co_return hopInfoCache.value(address);
}

// The route goes no further than the destination's reply, or than a router's report that it cannot be reached.
bool endsTheRoute(const std::optional<EchoReply>& reply)
{
    return reply && reply->kind != EchoReply::Kind::timeExceeded;
}

} // namespace

void TraceModel::start(const QString& host)
{
    stop();
    const QString name = trimmedOfSpaces(host);
    if (name.isEmpty())
        return;
    hops.setValue({});
    rounds = 0;
    reached = false;
    error = std::nullopt;
    target = std::nullopt;
    m_described.clear();
    m_lookups.start();
    running = true;
    run(name, m_run.start());
}

void TraceModel::stop()
{
    m_run.stop();
    running = false;
}

QString TraceModel::statusText() const
{
    QString progress = "Destination not reached yet";
    if (reached)
        progress = QString::number(hops->size()) + " hops";
    else if (const auto report = unreachableReport())
        progress = *report;
    return progress + " · round " + QString::number(rounds);
}

std::optional<QString> TraceModel::unreachableReport() const
{
    if (reached || hops->isEmpty() || !hops->last().unreachable)
        return std::nullopt;
    return *hops->last().unreachable + " at hop " + QString::number(hops->last().ttl);
}

std::optional<QString> TraceModel::networkText(const IPDetails& details)
{
    if (!details.as)
        return std::nullopt;
    const QString number = details.as->section(' ', 0, 0);
    return details.isp ? number + ' ' + *details.isp : number;
}

Task<> TraceModel::run(QString host, RunToken token)
{
    try {
        const NetProbe::Target resolved = co_await resolveTarget(host);
        if (token.isStale())
            co_return;
        target = resolved;
        co_await traceLoop(resolved, token);
    } catch (const Error& failure) {
        if (token.isStale())
            co_return;
        error = failure.errorDescription();
        stop();
    }
}

Task<> TraceModel::traceLoop(NetProbe::Target resolved, RunToken token)
{
    for (qsizetype hopCount = maxHops; !token.isStale();) {
        const double next = m_clock.uptime() + roundInterval;
        const Replies replies = co_await probeRound(m_probe, resolved, hopCount, rounds);
        if (token.isStale())
            co_return;
        if (const auto end = std::ranges::find_if(replies, endsTheRoute); end != replies.end()) {
            hopCount = end - replies.begin() + 1;
            // Only the destination itself tells that it was reached; a router's report says that it was not.
            reached = (*end)->from == resolved.address;
        }
        applyRound(replies.first(hopCount));
        rounds = rounds + 1;
        co_await m_clock.sleep(next - m_clock.uptime(), token);
    }
}

std::optional<EchoReply> TraceModel::probeHop(const NetProbe::Target& target, quint16 sequence, int ttl)
{
    return NetProbe::ICMPSocket(target).echo(sequence, ttl, payloadSize, probeTimeout);
}

Task<TraceModel::Replies> TraceModel::probeRound(HopProbe probe, NetProbe::Target target, qsizetype hopCount,
                                                 qint64 round)
{
    std::vector<Task<std::optional<EchoReply>>> probes;
    for (int ttl = 1; ttl <= hopCount; ++ttl) {
        const auto sequence = quint16(round * sequencesPerRound + ttl);
        probes.push_back(WorkerPool::network().run([=] { return probe(target, sequence, ttl); }));
    }
    // A probe without a socket fails the round, but only once the others are back: none of them may still be out when
    // the run has ended and the next one starts.
    Replies replies;
    std::exception_ptr failure;
    for (auto& pending : probes) {
        try {
            replies.append(co_await pending);
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return replies;
}

void TraceModel::applyRound(const Replies& replies)
{
    hops.modify([&](QList<TraceHop>& rows) {
        rows.resize(replies.size());
        for (int index = 0; index < rows.size(); ++index) {
            rows[index].ttl = index + 1;
            rows[index].record(replies[index]);
        }
        // A row can get an address that was described earlier, as when the destination's first reply at its own TTL
        // was lost and it stood one row further down.
        applyDescriptions(rows);
    });
    for (const auto& reply : replies) {
        if (reply && !m_described.contains(reply->from))
            describeHop(reply->from, m_lookups.token());
    }
}

Task<> TraceModel::describeHop(QString address, RunToken token)
{
    m_described.insert(address, {});
    const auto name = co_await WorkerPool::network().run([address] { return NetProbe::reverseName(address); });
    if (token.isStale())
        co_return;
    const HopInfo info = co_await hopInfo(address, token);
    if (token.isStale())
        co_return;
    m_described.insert(address, {name, info.network, info.flag});
    hops.modify([this](QList<TraceHop>& rows) { applyDescriptions(rows); });
}

void TraceModel::applyDescriptions(QList<TraceHop>& rows) const
{
    for (TraceHop& row : rows) {
        if (row.address)
            static_cast<HopDescription&>(row) = m_described.value(*row.address);
    }
}

} // namespace pelorin
