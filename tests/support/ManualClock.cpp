/*
 * Keeps waits sorted by the moment they end and runs their callbacks as a test moves time on. Each
 * turn of the loops first lets queued work and stale waits finish, since both can add new waits,
 * and only then picks the next sleeper.
 */
#include "support/ManualClock.h"

#include "support/Support.h"

namespace pelorin {

ManualClock::~ManualClock()
{
    wakeStale();
}

void ManualClock::wake(double seconds, RunToken token, std::function<void()> callback, Timing timing)
{
    const bool countsSuspend = timing.suspend == Timing::Suspend::counts;
    (countsSuspend ? m_bootSleepers : m_sleepers)
        .emplace((countsSuspend ? bootTime() : m_uptime) + std::max(seconds, 0.0),
                 Sleeper{std::move(token), std::move(callback)});
}

void ManualClock::wakeStale()
{
    const auto isStale = [](const auto& entry) { return entry.second.token.isStale(); };
    for (Sleepers* sleepers : {&m_sleepers, &m_bootSleepers}) {
        // Searches from the start again after each callback, which may itself add sleepers.
        for (auto found = sleepers->begin(); (found = std::ranges::find_if(*sleepers, isStale)) != sleepers->end();)
            sleepers->extract(found).mapped().callback();
    }
}

void ManualClock::wakeFirst(Sleepers& sleepers)
{
    sleepers.extract(sleepers.begin()).mapped().callback();
}

void ManualClock::advance(double seconds)
{
    constexpr double never = std::numeric_limits<double>::infinity();
    const double end = m_uptime + seconds;
    while (true) {
        settle();
        wakeStale();
        const double next = m_sleepers.empty() ? never : m_sleepers.begin()->first;
        // Boot times include suspended seconds, so these are taken off: due at 18 with 5 suspended
        // means uptime 13.
        const double nextBoot = m_bootSleepers.empty() ? never : m_bootSleepers.begin()->first - m_suspended;
        if (std::min(next, nextBoot) > end + 1e-9)
            break;
        // A boot sleeper that is already overdue must not turn the uptime back.
        m_uptime = std::max(m_uptime, std::min(next, nextBoot));
        wakeFirst(next <= nextBoot ? m_sleepers : m_bootSleepers);
    }
    m_uptime = end;
}

void ManualClock::suspend(double seconds)
{
    m_suspended += seconds;
    while (true) {
        settle();
        wakeStale();
        if (m_bootSleepers.empty() || m_bootSleepers.begin()->first > bootTime() + 1e-9)
            break;
        wakeFirst(m_bootSleepers);
    }
}

} // namespace pelorin
