#pragma once

#include "platform/Clock.h"

#include <map>

namespace pelorin {

// A clock that moves only when told. Declare it before whatever uses it.
class ManualClock : public Clock {
public:
    ~ManualClock() override;

    QDateTime now() const override { return start.addMSecs(qRound64(m_uptime * 1000)); }
    double uptime() const override { return m_uptime; }

    // Moves on, waking each sleeper at its own time and running what that queues.
    void advance(double seconds);

    QDateTime start = QDateTime::currentDateTimeUtc();

private:
    struct Sleeper {
        RunToken token;
        std::function<void()> callback;
    };

    void wake(double seconds, RunToken, std::function<void()> callback) override;
    void wakeStale();

    double m_uptime = 0;
    std::multimap<double, Sleeper> m_sleepers;
};

} // namespace pelorin
