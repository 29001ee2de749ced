/*
 * Runs an action repeatedly at an interval that m_rate supplies. schedule() picks the next tick
 * and waitForNextTick() arms the clock for it; tick() then acts, asks for the rate again and goes
 * on through one of the two.
 */
#include "core/AdaptiveTimer.h"

#include "platform/Observer.h"
#include "platform/PowerState.h"

#include <cmath>

namespace pelorin {

void AdaptiveTimer::start(std::function<double()> rate, std::function<void()> action)
{
    if (isRunning())
        return;
    m_rate = std::move(rate);
    m_action = std::move(action);
    schedule(m_rate());
    onChange(this, m_rate, [this](double interval) { reevaluate(interval); });
}

bool AdaptiveTimer::screensAsleep()
{
    return PowerState::shared().screensAsleep;
}

void AdaptiveTimer::schedule(double interval)
{
    // Ticks fall on a common grid, within their tolerance, so that one wake-up serves every timer.
    constexpr double grid = 0.25;
    m_interval = interval;
    // At an uptime of 10.1 with an interval of 1, 11.1 is rounded up to 11.25.
    m_nextTick = std::ceil((m_clock.uptime() + interval) / grid) * grid;
    waitForNextTick();
}

void AdaptiveTimer::waitForNextTick()
{
    m_clock.after(m_nextTick - m_clock.uptime(), m_timer.start(), [this] { tick(); });
}

void AdaptiveTimer::tick()
{
    m_action();
    const double interval = m_rate();
    // Counted from the planned tick, so delays do not add up. If that time has already passed,
    // schedule() starts afresh from now and missed ticks are not made up.
    m_nextTick += m_interval;
    if (interval != m_interval || m_nextTick <= m_clock.uptime())
        schedule(interval);
    else
        waitForNextTick();
}

void AdaptiveTimer::reevaluate(double interval)
{
    if (interval == m_interval)
        return;
    if (interval < m_interval)
        m_action();
    schedule(interval);
}

} // namespace pelorin
