#include "app/Services.h"

#include "app/menu-bar/StatusBarController.h"
#include "core/SharedSuite.h"
#include "lookups/QuickLookupHotKey.h"
#include "network-status/NetworkMonitor.h"
#include "platform/Observer.h"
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

    QuickLookupHotKey& hotKey = QuickLookupHotKey::shared();
    observe(qApp, isQuickLookupEnabled, [&hotKey](bool) { hotKey.registerHotKey(); });
}

void saveBeforeExit()
{
    Defaults::standard().synchronize();
    appGroupDefaults().synchronize();
}

} // namespace pelorin
