/*
 * Prints measurements beside their goals and waits by running a nested Qt event loop. Timers and
 * the work under test therefore go on during a wait. StallMeter needs such a loop to turn, since a
 * blocked main thread shows only as a long gap between two of its ticks.
 */
#pragma once

#include "platform/Clock.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace pelorin {

inline void report(const char* what, double value, const char* unit, const char* goal)
{
    std::printf("%-66s %9.2f %-7s goal: %s\n", what, value, unit, goal);
    std::fflush(stdout);
}

inline void runUntil(const std::function<bool()>& condition)
{
    QEventLoop loop;
    QTimer poll;
    poll.callOnTimeout([&] { condition() ? loop.quit() : void(); });
    poll.start(5);
    loop.exec();
}

inline void runFor(double seconds)
{
    runUntil([end = monotonicSeconds() + seconds] { return monotonicSeconds() >= end; });
}

inline double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

inline double median(std::vector<double> values)
{
    // With an even count the upper middle value is taken: 3 of 1, 2, 3, 4.
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
}

// The longest time for which the main thread did not get back to its event loop.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.callOnTimeout([this] {
            // The gap includes the timer's own 2 ms, so an idle loop reads about 2, not 0.
            const double now = monotonicSeconds();
            m_longest = std::max(m_longest, now - std::exchange(m_last, now));
        });
        m_timer.start(2);
    }

    double longestMilliseconds() const { return m_longest * 1000; }

private:
    QTimer m_timer;
    double m_last = monotonicSeconds();
    double m_longest = 0;
};

} // namespace pelorin
