#pragma once

#include "platform/Clock.h"

#include <map>

namespace pelorin {

// A clock that moves only when told. Declare it before whatever uses it. Waits end on time, whatever their tolerance.
class ManualClock : public Clock {
public:
    ~ManualClock() override;

    QDateTime now() const override { return start.addMSecs(qRound64(bootTime() * 1000)); }
    double uptime() const override { return m_uptime; }
    double bootTime() const override { return m_uptime + m_suspended; }

    // Moves on, waking each sleeper at its own time and running what that queues.
    void advance(double seconds);
    // The machine sleeps this long. At wake, the waits that count suspended time and fell due meanwhile end; the
    // others stand still meanwhile.
    void suspend(double seconds);

    QDateTime start = QDateTime::currentDateTimeUtc();

private:
    struct Sleeper {
        RunToken token;
        std::function<void()> callback;
    };
    // Each on its own clock: uptime, or bootTime for the waits that count suspended time.
    using Sleepers = std::multimap<double, Sleeper>;

    void wake(double seconds, RunToken, std::function<void()> callback, Timing) override;
    void wakeStale();
    void wakeFirst(Sleepers&);

    double m_uptime = 0;
    double m_suspended = 0;
    Sleepers m_sleepers;
    Sleepers m_bootSleepers;
};

} // namespace pelorin
