#include "network-status/OnDemandMonitor.h"

#include "core/AppState.h"
#include "core/SharedSuite.h"

namespace pelorin {

int OnDemandMonitor::acquire()
{
    if (++m_users == 1)
        poll(m_loop.start());
    return m_users;
}

void OnDemandMonitor::release()
{
    m_users = std::max(m_users - 1, 0);
    if (m_users == 0)
        m_loop.stop();
}

Task<> OnDemandMonitor::poll(RunToken token)
{
    // A view acquires while its window is still on its way to the screen.
    double pause = 0;
    while (co_await m_clock.sleep(pause, token)) {
        const bool isWanted = isDemoMode() || isAppWindowVisible();
        pause = isWanted ? m_pause : 3;
        if (isWanted)
            co_await pass();
        if (token.isStale())
            break;
    }
}

} // namespace pelorin
