#include "app/Services.h"

#include "app/menu-bar/StatusBarController.h"
#include "core/SharedSuite.h"
#include "network-status/NetworkMonitor.h"
#include "platform/PowerState.h"
#include "system/SensorMonitor.h"
#include "system/SystemMonitor.h"

namespace pelorin {

void startServices()
{
    PowerState::shared().start();

    NetworkMonitor::shared().start();

    SystemMonitor::shared().start();
    SensorMonitor::shared().start();

    StatusBarController::shared().start();

    // The Infra Monitor engine.

    // The updater.

    // The quick-lookup hot key.
}

void saveBeforeExit()
{
    Defaults::standard().synchronize();
    appGroupDefaults().synchronize();
}

} // namespace pelorin
