/*
 * Brings up the application's long-lived shared objects at launch and writes out their unsaved
 * state before the process ends. Startup connects the objects through callbacks and observed
 * values, so that the monitor, the updater and the hot key reach navigation, the file manager and
 * the lookup panel without calling them directly. The callbacks are set before the work that may
 * use them is started. Problems with saving go through one printing function to standard error.
 */
#include "app/Services.h"

#include "app/menu-bar/StatusBarController.h"
#include "core/AppState.h"
#include "core/SharedSuite.h"
#include "infra-monitor/InfraMonitor.h"
#include "kit/Navigator.h"
#include "lookups/QuickLookupHotKey.h"
#include "lookups/views/QuickLookupPanel.h"
#include "network-status/NetworkMonitor.h"
#include "platform/DesktopApplications.h"
#include "platform/Observer.h"
#include "platform/PowerState.h"
#include "system/SensorMonitor.h"
#include "system/SystemMonitor.h"
#include "updater/UpdateChecker.h"

namespace pelorin {

namespace {

void startInfraMonitor()
{
    InfraMonitor& engine = InfraMonitor::shared();
    engine.openMonitorPage = [] { Navigator::shared().pending = Navigator::Request{MacTool::monitor}; };
    // The engine is the context object, so the connection ends with it. Each return to the active
    // state reads the notification status again, which picks up a change made while another
    // application was in front.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &engine, [&](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            engine.refreshNotificationStatus();
    });
    engine.start();
}

void printProblem(const QString& problem)
{
    std::fputs(qUtf8Printable(problem + '\n'), stderr);
}

} // namespace

void startServices()
{
    // Those of the start are in the window; what the saves find later goes to the desktop's log as well.
    onLaterSettingsProblem(qApp, printProblem);
    PowerState::shared().start();

    NetworkMonitor::shared().start();

    SystemMonitor::shared().start();
    SensorMonitor::shared().start();
    // The value is optional: absent means that the search has given no answer yet, and it is
    // passed on as absent. The settings show their note about a missing sensor only for a definite
    // false.
    observe(
        qApp, [] { return SensorMonitor::shared().hasFoundSensors.value(); },
        [](std::optional<bool> hasFound) { AppState::shared().hasTemperatureSensor = hasFound; });

    StatusBarController::shared().start();

    startInfraMonitor();

    UpdateChecker::cleanUpMountedImages();
    UpdateChecker::shared().openImage = DesktopApplications::showInFileManager;
    Clock::system().after(5, {}, [] { UpdateChecker::shared().checkIfDue(); });

    QuickLookupHotKey& hotKey = QuickLookupHotKey::shared();
    hotKey.handler = [] { QuickLookupPanel::shared().toggle(); };
    // The new value isn't passed on, as registerHotKey() is called for switching on and off alike.
    // The handler is set above, before the first registration.
    observe(qApp, isQuickLookupEnabled, [&hotKey](bool) { hotKey.registerHotKey(); });
}

// What can't be saved now is lost, and said so.
void saveBeforeExit()
{
    // The initialiser runs all three saves from left to right before the loop reports anything, so
    // a failure in one doesn't keep the others from being tried.
    std::optional<QString> failures[]{InfraMonitor::shared().saveHistory(InfraMonitor::Save::immediately),
                                      Defaults::standard().synchronize(), appGroupDefaults().synchronize()};
    for (const std::optional<QString>& failure : failures) {
        if (failure)
            printProblem(*failure);
    }
}

} // namespace pelorin
