#pragma once

#include "platform/Clock.h"

namespace pelorin {

// A monitor that polls only while somebody holds it and a window could show the result.
class OnDemandMonitor {
public:
    virtual ~OnDemandMonitor() = default;

    // Returns the number of holders.
    int acquire();
    void release();
    int users() const { return m_users; }

protected:
    OnDemandMonitor(Clock& clock, double pause) : m_clock(clock), m_pause(pause) {}

    // Takes a reading and publishes it, even when the last holder has left meanwhile.
    virtual Task<> pass() = 0;
    RunToken lifetime() const { return m_lifetime.token(); }

private:
    Task<> poll(RunToken);

    Clock& m_clock;
    double m_pause;
    int m_users = 0;
    Run m_loop;
    Run m_lifetime;
};

} // namespace pelorin
