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
// A report on a probe is still taken this many rounds after it.
constexpr qint64 roundsOfLateReports = 4;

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
bool endsTheRoute(const EchoReply& reply)
{
    return reply.kind != EchoReply::Kind::timeExceeded;
}

quint16 sequenceOf(qint64 round, int ttl)
{
    return quint16(round * sequencesPerRound + ttl);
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
    m_unanswered.clear();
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
        progress = hopCountText();
    else if (const auto report = unreachableReport())
        progress = *report;
    return progress + " · round " + QString::number(rounds);
}

QString TraceModel::hopCountText() const
{
    return QString::number(hops->size()) + (hops->size() == 1 ? " hop" : " hops");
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
    // Held by the probes out as well, so that none of them loses its socket when the run ends.
    const auto sockets = std::make_shared<HopSockets>();
    for (qsizetype hopCount = maxHops; !token.isStale();) {
        const double next = m_clock.uptime() + roundInterval;
        const Answers answers = co_await probeRound(m_probe, sockets, resolved, hopCount, rounds);
        if (token.isStale())
            co_return;
        const LateAnswers late = takeLateAnswers(answers);
        for (qsizetype index = 0; index < answers.size(); ++index) {
            std::optional<EchoReply> end = answers[index].reply;
            if (!end || !endsTheRoute(*end)) {
                const auto report = std::ranges::find_if(late[index], endsTheRoute);
                end = report != late[index].end() ? std::optional(*report) : std::nullopt;
            }
            if (end) {
                hopCount = index + 1;
                // Only the destination itself tells that it was reached; a router's report says that it was not.
                reached = end->from == resolved.address;
                break;
            }
        }
        applyRound(answers.first(hopCount), late);
        rounds = rounds + 1;
        co_await m_clock.sleep(next - m_clock.uptime(), token);
    }
}

TraceModel::HopAnswer TraceModel::probeHop(HopSocket& socket, const NetProbe::Target& target, quint16 sequence, int ttl)
{
    if (!socket)
        socket.emplace(target);
    auto reply = socket->echo(sequence, ttl, payloadSize, probeTimeout);
    return {std::move(reply), socket->takeLateReports()};
}

Task<TraceModel::Answers> TraceModel::probeRound(HopProbe probe, std::shared_ptr<HopSockets> sockets,
                                                 NetProbe::Target target, qsizetype hopCount, qint64 round)
{
    // Each TTL's socket is used by one probe at a time: a round starts once all probes of the last one are back.
    std::vector<Task<HopAnswer>> probes;
    for (int ttl = 1; ttl <= hopCount; ++ttl) {
        const quint16 sequence = sequenceOf(round, ttl);
        probes.push_back(WorkerPool::network().run([=] { return probe((*sockets)[ttl - 1], target, sequence, ttl); }));
    }
    // A probe without a socket fails the round, but only once the others are back: none of them may still be out when
    // the run has ended and the next one starts.
    Answers answers;
    std::exception_ptr failure;
    for (auto& pending : probes) {
        try {
            answers.append(co_await pending);
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return answers;
}

TraceModel::LateAnswers TraceModel::takeLateAnswers(const Answers& answers)
{
    // A report answers a probe that was counted as lost, once.
    LateAnswers late(answers.size());
    for (qsizetype index = 0; index < answers.size(); ++index) {
        for (const auto& [sequence, report] : answers[index].lateReports) {
            if (m_unanswered.remove(sequence))
                late[index].append(report);
        }
    }
    m_unanswered.removeIf([this](const auto& entry) { return entry.value() + roundsOfLateReports <= rounds; });
    for (qsizetype index = 0; index < answers.size(); ++index) {
        if (!answers[index].reply)
            m_unanswered.insert(sequenceOf(rounds, int(index) + 1), rounds);
    }
    return late;
}

void TraceModel::applyRound(const Answers& answers, const LateAnswers& late)
{
    hops.modify([&](QList<TraceHop>& rows) {
        rows.resize(answers.size());
        for (int index = 0; index < rows.size(); ++index) {
            rows[index].ttl = index + 1;
            rows[index].record(answers[index].reply);
            for (const EchoReply& report : late[index])
                rows[index].recordLate(report);
        }
        // A row can get an address that was described earlier, as when the destination's first reply at its own TTL
        // was lost and it stood one row further down.
        applyDescriptions(rows);
    });
    for (qsizetype index = 0; index < answers.size(); ++index) {
        QList<EchoReply> heard = late[index];
        if (const auto& reply = answers[index].reply)
            heard.append(*reply);
        for (const EchoReply& each : heard) {
            if (!m_described.contains(each.from))
                describeHop(each.from, m_lookups.token());
        }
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
