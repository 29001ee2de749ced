#pragma once

#include "platform/Clock.h"

#include <QObject>

namespace pelorin {

// A repeating timer that asks for its interval after every tick, and at once when something that the rate reads has
// changed: the visibility of windows, the screens' sleep, the status items, a setting. When the interval becomes
// shorter that way, the action runs without waiting.
class AdaptiveTimer : public QObject {
public:
    explicit AdaptiveTimer(Clock& clock = Clock::system()) : m_clock(clock) {}

    // The first tick comes one interval later. Later calls are ignored.
    void start(std::function<double()> rate, std::function<void()> action);
    bool isRunning() const { return bool(m_rate); }
    double interval() const { return m_interval; }

    static bool screensAsleep();

private:
    void schedule(double interval);
    void waitForNextTick();
    void tick();
    void reevaluate(double interval);

    Clock& m_clock;
    Run m_timer;
    double m_interval = 0;
    double m_nextTick = 0;
    std::function<double()> m_rate;
    std::function<void()> m_action;
};

} // namespace pelorin
