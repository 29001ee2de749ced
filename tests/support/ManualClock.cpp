#include "support/ManualClock.h"

#include "support/Support.h"

namespace pelorin {

ManualClock::~ManualClock()
{
    wakeStale();
}

void ManualClock::wake(double seconds, RunToken token, std::function<void()> callback)
{
    m_sleepers.emplace(m_uptime + std::max(seconds, 0.0), Sleeper{std::move(token), std::move(callback)});
}

void ManualClock::wakeStale()
{
    const auto isStale = [](const auto& entry) { return entry.second.token.isStale(); };
    for (auto found = m_sleepers.begin(); (found = std::ranges::find_if(m_sleepers, isStale)) != m_sleepers.end();)
        m_sleepers.extract(found).mapped().callback();
}

void ManualClock::advance(double seconds)
{
    const double end = m_uptime + seconds;
    while (true) {
        settle();
        wakeStale();
        if (m_sleepers.empty() || m_sleepers.begin()->first > end + 1e-9)
            break;
        const auto next = m_sleepers.extract(m_sleepers.begin());
        m_uptime = next.key();
        next.mapped().callback();
    }
    m_uptime = end;
}

} // namespace pelorin
