/*
 * Hands out a fixed number of places, in order of arrival once they are taken.
 */
#include "infra-monitor/Pacer.h"

namespace pelorin {

Pacer& Pacer::shared()
{
    static auto* pacer = new Pacer;
    return *pacer;
}

Task<> Pacer::waitForTurn(RunToken check)
{
    if (m_freePlaces > 0) {
        --m_freePlaces;
    } else {
        Completion<bool> turn = m_waiting.emplace_back();
        co_await turn;
    }
    holdPlace(check);
}

Task<> Pacer::holdPlace(RunToken check)
{
    constexpr double longestHold = 0.012;
    co_await Clock::system().sleep(longestHold, check);
    // A waiting check inherits the place directly, so the count of free places rises only when
    // nobody waits.
    if (m_waiting.empty()) {
        ++m_freePlaces;
    } else {
        m_waiting.front().resolve(true);
        m_waiting.pop_front();
    }
}

} // namespace pelorin
