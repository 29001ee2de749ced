#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QProperty>

namespace pelorin {

// A monitor that polls only while somebody holds it and a window could show the result.
class OnDemandMonitor : public QObject {
public:
    // Returns the number of holders.
    int acquire();
    void release();
    int users() const { return m_users; }

protected:
    OnDemandMonitor(Clock&, double pause);

    // Takes a reading and publishes it, even when the last holder has left meanwhile.
    virtual Task<> pass() = 0;
    RunToken lifetime() const { return m_lifetime.token(); }

private:
    Task<> poll(RunToken);

    Clock& m_clock;
    double m_pause;
    QProperty<int> m_users;
    Run m_loop;
    Run m_lifetime;
};

} // namespace pelorin
