#pragma once

#include "core/IPDetails.h"
#include "diagnostics/TraceHop.h"
#include "platform/Clock.h"
#include "platform/Observed.h"

#include <QHash>

#include <array>

namespace pelorin {

// Probes every hop on the way to a host, round after round, until it is stopped. The table stays until the next start.
class TraceModel {
public:
    static constexpr int maxHops = 30;

    // What one probe heard: the answer to its echo, absent when none came in time, and the reports on earlier probes
    // with its TTL that came after their wait.
    struct HopAnswer {
        std::optional<NetProbe::EchoReply> reply;
        QList<NetProbe::LateReport> lateReports;
    };
    // The socket of one TTL, kept from round to round so that a router's report that comes after its probe's wait
    // still finds it.
    using HopSocket = std::optional<NetProbe::ICMPSocket>;
    // Sends one echo with this TTL on its socket, which it opens on first use, and waits for its answer. Blocks;
    // throws ProbeError when it gets no socket.
    using HopProbe = std::function<HopAnswer(HopSocket&, const NetProbe::Target&, quint16 sequence, int ttl)>;
    static HopAnswer probeHop(HopSocket&, const NetProbe::Target&, quint16 sequence, int ttl);

    explicit TraceModel(Clock& clock = Clock::system(), HopProbe probe = probeHop)
        : m_clock(clock), m_probe(std::move(probe))
    {
    }

    // A blank host only stops the current run.
    void start(const QString& host);
    void stop();

    // "9 hops · round 3", or "Host unreachable at hop 3 · round 3"
    QString statusText() const;
    // "1 hop", "9 hops": the rows of the table.
    QString hopCountText() const;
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
    // The answer for each TTL, from 1 on.
    using Answers = QList<HopAnswer>;
    using HopSockets = std::array<HopSocket, maxHops>;
    // Of each TTL, the reports that answer its earlier probes, which were counted as lost.
    using LateAnswers = QList<QList<NetProbe::EchoReply>>;

    static Task<Answers> probeRound(HopProbe, std::shared_ptr<HopSockets>, NetProbe::Target, qsizetype hopCount,
                                    qint64 round);
    Task<> run(QString host, RunToken);
    Task<> traceLoop(NetProbe::Target, RunToken);
    LateAnswers takeLateAnswers(const Answers&);
    void applyRound(const Answers&, const LateAnswers&);
    Task<> describeHop(QString address, RunToken);
    void applyDescriptions(QList<TraceHop>&) const;

    Clock& m_clock;
    HopProbe m_probe;
    Run m_run;
    // Lookups outlast stop(), so that a stopped table still gets its names.
    Run m_lookups;
    // Every responder of this run. Its description is blank until the lookups are done.
    QHash<QString, HopDescription> m_described;
    // The sequence numbers of the latest rounds' probes that got no answer in time, with their rounds.
    QHash<quint16, qint64> m_unanswered;
};

} // namespace pelorin
