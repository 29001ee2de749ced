/*
 * Counts holders and runs one polling loop while that count is above zero and either demo mode or
 * a visible app window allows it.
 */
#include "network-status/OnDemandMonitor.h"

#include "core/AppState.h"
#include "core/SharedSuite.h"
#include "platform/Observer.h"

namespace pelorin {

OnDemandMonitor::OnDemandMonitor(Clock& clock, double pause) : m_clock(clock), m_pause(pause)
{
    const auto isWanted = [this] { return m_users > 0 && (isDemoMode() || isAppWindowVisible()); };
    onChange(this, isWanted, [this](bool wanted) {
        if (wanted)
            poll(m_loop.start());
        else
            m_loop.stop();
    });
}

int OnDemandMonitor::acquire()
{
    m_users = m_users + 1;
    return m_users;
}

void OnDemandMonitor::release()
{
    m_users = std::max(m_users - 1, 0);
}

Task<> OnDemandMonitor::poll(RunToken token)
{
    // The first reading comes without a pause, and each pause starts after a pass has ended.
    do
        co_await pass();
    while (!token.isStale() && co_await m_clock.sleep(m_pause, token));
}

} // namespace pelorin
