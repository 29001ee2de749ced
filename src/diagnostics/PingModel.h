#pragma once

#include "core/NetProbe.h"
#include "diagnostics/PingStatistics.h"
#include "platform/Clock.h"
#include "platform/Observed.h"

namespace pelorin {

// Sends one echo a second to a host until it is stopped. The figures stay until the next start.
class PingModel {
public:
    explicit PingModel(Clock& clock = Clock::system()) : m_clock(clock) {}

    // A blank host only stops the current run.
    void start(const QString& host);
    void stop();

    QProperty<std::optional<NetProbe::Target>> target;
    Observed<PingStatistics> statistics;
    QProperty<bool> running;
    QProperty<std::optional<QString>> error;

private:
    Task<> run(QString host, RunToken);
    Task<> pingLoop(NetProbe::Target, RunToken);

    Clock& m_clock;
    Run m_run;
};

} // namespace pelorin
