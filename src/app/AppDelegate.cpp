/*
 * Carries the process from its first check for another copy to its last save. A launch first tries
 * to claim the bus name; if another copy holds it, the arguments go to that copy, whose "Open"
 * method passes them to reopen(). Otherwise launch() installs the ways to end, serves the bus,
 * migrates settings, starts the services and only then acts on its arguments. Both paths share
 * openRequested(), and tools are opened by setting values of the Navigator, which AppCoordinator
 * observes.
 */
#include "app/AppDelegate.h"

#include "app/AutomationActions.h"
#include "app/DeepLink.h"
#include "app/Services.h"
#include "app/menu-bar/StatusBarController.h"
#include "core/AppState.h"
#include "kit/Theme.h"
#include "lookups/views/QuickLookupPanel.h"
#include "platform/ApplicationBus.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/MainThread.h"
#include "platform/Termination.h"

#include <QGuiApplication>
#include <QThread>

namespace pelorin {

namespace {

bool isLink(const QString& argument)
{
    return argument.startsWith("pelorin:", Qt::CaseInsensitive);
}

// Acts on the arguments that ask for a tool or a panel; false when there are none.
bool openRequested(const QStringList& arguments)
{
    // The first match wins: the quick lookup, then a panel, then a link. One call never opens two
    // of them.
    if (arguments.contains("--quick-lookup")) {
        QuickLookupPanel::shared().toggle();
        return true;
    }
    for (const StatusItemKind kind : allStatusItemKinds) {
        if (arguments.contains(panelOption(kind))) {
            StatusBarController::shared().togglePanelByKey(kind);
            return true;
        }
    }
    // Only the first link is looked at. One that can't be parsed counts as no request, so the
    // caller decides what to show instead.
    const auto link = std::ranges::find_if(arguments, isLink);
    const auto request = link != arguments.end() ? parseDeepLink(*link) : std::nullopt;
    if (request)
        Navigator::shared().pending = request;
    return request.has_value();
}

std::optional<QString> valueAfter(const QString& key, const QStringList& arguments)
{
    // For "-startTool ping" this gives "ping". A key that is missing, or is the last word, gives
    // nothing.
    const qsizetype index = arguments.indexOf(key);
    return index >= 0 && index + 1 < arguments.size() ? std::optional(arguments[index + 1]) : std::nullopt;
}

// Answers "Open", where the caller needs to know only that the call arrived, not a text.
Task<QString> emptyReply()
{
    co_return QString();
}

// Registered both for aboutToQuit and with atexit, so that saving happens whichever way the
// process ends.
[[noreturn]] void terminate()
{
    saveBeforeExit();
    exitProcess(0);
}

} // namespace

bool AppDelegate::ensureSingleInstance(const QStringList& arguments)
{
    // The other copy may be just starting or just ending.
    for (const double deadline = monotonicSeconds() + 5; monotonicSeconds() < deadline; QThread::msleep(50)) {
        // Each round tries both, since the other copy may release the name or begin to answer
        // between two rounds, which are 50 ms apart.
        if (ApplicationBus::claim())
            return true;
        if (ApplicationBus::callRunningCopy("Open", {arguments}))
            return false;
    }
    throw Error("Pelorin is already running in another session.");
}

void AppDelegate::launch(const QStringList& arguments)
{
    // Not QCoreApplication::quit(), which a window can refuse.
    AppState::shared().terminate = [] { QCoreApplication::exit(); };
    onTerminationSignal(this, quitApplication);
    // Pelorin goes on in the tray after its last window has closed.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, terminate);

    const auto open = [this](const QVariant& later) {
        reopen(later.toStringList());
        return emptyReply();
    };
    ApplicationBus::serve(automationActions() << ApplicationBus::Method{"Open", "as", open});

    // Comes before the services start, so that they already find the migrated values.
    migrateMenuBarSettings(Defaults::standard());
    observe(
        this, [] { return appearanceMode(appearance.value()).value_or(AppearanceMode::system); }, Theme::setAppearance);
    startServices();
    // When the display goes away at log-out, Qt ends the process through exit().
    std::atexit(terminate);

    // openRequested() is asked first: a panel or the quick lookup opens without the main window,
    // and a link brings it up through the Navigator.
    if (!openRequested(arguments) && (showInDock.value() || arguments.contains("-startTool")))
        m_coordinator.showMainWindow();
}

void AppDelegate::reopen(const QStringList& arguments)
{
    // A link that can't be parsed ends here too, without bringing a window forward.
    if (openRequested(arguments) || std::ranges::any_of(arguments, isLink))
        return;
    Navigator& navigator = Navigator::shared();
    // A known tool wins over merely bringing windows forward. With no window open, the counter is
    // raised, because each new value is a change that makes the coordinator show the main window.
    if (const auto tool = macTool(valueAfter("-startTool", arguments).value_or("")))
        navigator.pending = Navigator::Request{*tool, valueAfter("-q", arguments)};
    else if (!m_coordinator.bringWindowsForward())
        navigator.showMainCount = navigator.showMainCount + 1;
}

// Acts only when both parts are off and the new switch has never been stored. It then turns the
// parts on and the item off, so the item stays hidden, and switching it on later shows both.
// Storing the switch also makes a second run do nothing.
void migrateMenuBarSettings(Defaults& defaults)
{
    if (defaults.contains("menuBarNetwork") || defaults.get<bool>("menuBarShowSpeeds") != false ||
        defaults.get<bool>("menuBarShowFlag") != false)
        return;
    defaults.set("menuBarNetwork", false);
    defaults.set("menuBarShowSpeeds", true);
    defaults.set("menuBarShowFlag", true);
}

} // namespace pelorin
