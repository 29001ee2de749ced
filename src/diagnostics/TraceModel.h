#pragma once

#include "core/IPDetails.h"
#include "diagnostics/TraceHop.h"
#include "platform/Clock.h"
#include "platform/Observed.h"

#include <QHash>

namespace pelorin {

// Probes every hop on the way to a host, round after round, until it is stopped. The table stays until the next start.
class TraceModel {
public:
    static constexpr int maxHops = 30;

    // Sends one echo with this TTL and waits for its answer, which is absent when none comes in time. Blocks; throws
    // ProbeError when it gets no socket.
    using HopProbe =
        std::function<std::optional<NetProbe::EchoReply>(const NetProbe::Target&, quint16 sequence, int ttl)>;
    static std::optional<NetProbe::EchoReply> probeHop(const NetProbe::Target&, quint16 sequence, int ttl);

    explicit TraceModel(Clock& clock = Clock::system(), HopProbe probe = probeHop)
        : m_clock(clock), m_probe(std::move(probe))
    {
    }

    // A blank host only stops the current run.
    void start(const QString& host);
    void stop();

    // "9 hops · round 3", or "Host unreachable at hop 3 · round 3"
    QString statusText() const;
    // "Host unreachable at hop 3": where a router reported that the destination cannot be reached.
    std::optional<QString> unreachableReport() const;
    // "AS64500 Example Hosting": the number of the autonomous system and the provider.
    static std::optional<QString> networkText(const IPDetails&);

    QProperty<std::optional<NetProbe::Target>> target;
    Observed<QList<TraceHop>> hops;
    QProperty<qint64> rounds;
    QProperty<bool> running;
    // The destination itself answered at the last hop. A router's report that it cannot be reached ends the route
    // too, but reaches nothing.
    QProperty<bool> reached;
    QProperty<std::optional<QString>> error;

private:
    // The reply for each TTL, from 1 on.
    using Replies = QList<std::optional<NetProbe::EchoReply>>;

    static Task<Replies> probeRound(HopProbe, NetProbe::Target, qsizetype hopCount, qint64 round);
    Task<> run(QString host, RunToken);
    Task<> traceLoop(NetProbe::Target, RunToken);
    void applyRound(const Replies&);
    Task<> describeHop(QString address, RunToken);
    void applyDescriptions(QList<TraceHop>&) const;

    Clock& m_clock;
    HopProbe m_probe;
    Run m_run;
    // Lookups outlast stop(), so that a stopped table still gets its names.
    Run m_lookups;
    // Every responder of this run. Its description is blank until the lookups are done.
    QHash<QString, HopDescription> m_described;
};

} // namespace pelorin
