#pragma once

#include "platform/Observed.h"
#include "platform/Task.h"

#include <QObject>

namespace pelorin {

// The power profile, suspension and the screen saver, as far as the desktop tells.
class PowerState : public QObject {
public:
    static PowerState& shared();

    // Begins to listen. Until then, and without the services, nothing changes.
    void start();

    QProperty<bool> isLowPowerMode;
    QProperty<bool> screensAsleep;
    // True from just before the machine suspends until it has woken.
    QProperty<bool> isSuspended;

private:
    Task<> readProfile();
};

} // namespace pelorin
