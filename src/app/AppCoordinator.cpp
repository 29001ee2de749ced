/*
 * Creates the main, settings and update windows when they are asked for and brings them forward
 * when they are already open. Requests come by direct call, through the hooks in AppState, or as
 * changes of the shared Navigator and UpdateChecker, which the constructor observes. One command
 * list feeds both the main window's menu and the shortcuts that adopt() gives to each new window.
 * A window deletes itself on closing, so the members that point to them are guarded pointers and
 * are tested before use.
 */
#include "app/AppCoordinator.h"

#include "app/menu-bar/StatusBarController.h"
#include "core/AppState.h"
#include "kit/Button.h"
#include "kit/Navigator.h"
#include "lookups/views/QuickLookupPanel.h"
#include "network-status/NetworkMonitor.h"
#include "platform/MainThread.h"
#include "updater/views/UpdateSheet.h"

#include <QApplication>

#include <malloc.h>

namespace pelorin {

namespace {

void checkForUpdates()
{
    UpdateChecker::shared().checkForUpdates();
}

void closeActiveWindow()
{
    if (QWidget* window = QApplication::activeWindow())
        window->close();
}

// While an item of Pelorin stays in the tray or the strip, Ctrl+Q only closes its windows.
void quitByKey()
{
    // Asked at each press, since the status items can be switched on or off while a window is
    // open.
    if (keyQuits())
        return quitApplication();
    // The status bar is a top-level widget too. The property marks it, so that it stays while the
    // other windows close.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->property("isStatusBar").toBool())
            window->close();
    }
}

} // namespace

// Has to exist before a request is made through the Navigator or AppState, since the observers and
// hooks set here are what open the windows.
AppCoordinator::AppCoordinator()
{
    Navigator& navigator = Navigator::shared();
    onChange(
        this, [&navigator] { return navigator.pending.value(); },
        [this](const auto& request) {
            // The observer also runs when the pending request is cleared, which must not bring up
            // a window.
            if (request)
                showMainWindow();
        });
    onChange(this, [&navigator] { return navigator.showMainCount.value(); }, [this](int) { showMainWindow(); });
    onChange(this, [] { return UpdateChecker::shared().isPresented.value(); }, [this](bool) { followUpdater(); });
    AppState::shared().openSettings = [this] { showSettings(); };
    AppState::shared().quitByKey = quitByKey;
}

void AppCoordinator::showMainWindow()
{
    // A closed window is deleted only once the event loop gets to it, so for a moment the pointer
    // is still set. The visibility test keeps such a window from being shown again.
    if (!m_main || !m_main->isVisible()) {
        m_main = new RootWindow(menuButton());
        adopt(m_main);
    }
    m_main->bringForward();
}

void AppCoordinator::showSettings(std::optional<SettingsView::Tab> tab)
{
    if (!m_settings || !m_settings->isVisible()) {
        m_settings = new SettingsView(checkForUpdates);
        adopt(m_settings);
    }
    // Without a tab asked for, an open window stays on the one it shows.
    m_settings->tab = tab.value_or(m_settings->tab);
    m_settings->bringForward();
}

// Makes the update window match isPresented, in both directions, so it can be called again without
// opening a second window.
void AppCoordinator::followUpdater()
{
    if (!UpdateChecker::shared().isPresented) {
        // The member is emptied before the window closes, so code that runs during close() already
        // finds no update window.
        if (Window* window = std::exchange(m_update, nullptr))
            window->close();
        return;
    }
    if (!m_update || !m_update->isVisible()) {
        m_update = new UpdateSheet;
        adopt(m_update);
    }
    m_update->bringForward();
}

bool AppCoordinator::bringWindowsForward()
{
    // The pointers are null before a window's first opening and after its deletion, and hidden
    // windows don't count. The update window comes last in the list and so is brought forward
    // after the others.
    QList<Window*> open{m_main, m_settings, m_update};
    open.removeIf([](const Window* window) { return !window || !window->isVisible(); });
    for (Window* window : open)
        window->bringForward();
    return !open.isEmpty();
}

QList<AppCoordinator::Command> AppCoordinator::commands()
{
    // The menu names the quick lookup by its global hot key, for Ctrl+Alt+L locks the screen on some desktops.
    const QString hotKey = keysText(QKeyCombination(Qt::MetaModifier | Qt::AltModifier, Qt::Key_L));
    // The refresh entry's title is fixed when the list is built, but its action looks up the
    // target again when it runs. That matters for shortcuts, which keep the action for the
    // window's whole life while the page in it changes. The empty entries have neither title nor
    // keys.
    return {
        {refreshCommand().title, [this] { refreshCommand().action(); }, keysText(command(Qt::Key_R)),
         command(Qt::Key_R)},
        {"Quick Lookup…", [] { QuickLookupPanel::shared().show(); }, hotKey, command(Qt::Key_L, Qt::AltModifier)},
        {},
        panelCommand(StatusItemKind::network),
        panelCommand(StatusItemKind::sensors),
        panelCommand(StatusItemKind::memory),
        panelCommand(StatusItemKind::cpu),
        {},
        {"Settings…", [this] { showSettings(); }, keysText(command(Qt::Key_Comma)), command(Qt::Key_Comma)},
        {"About Pelorin", [this] { showSettings(SettingsView::Tab::about); }},
        {"Check for Updates…", checkForUpdates},
        {},
        {"Close Window", closeActiveWindow, keysText(command(Qt::Key_W)), command(Qt::Key_W)},
        // Its keys follow the quit rule, which adopt() gives each window: they are shown only while they quit.
        {"Quit Pelorin", quitApplication, keyQuits() ? keysText(command(Qt::Key_Q)) : QString()},
    };
}

// The entry is enabled only while the item of this kind is on, as of the moment the list is built.
AppCoordinator::Command AppCoordinator::panelCommand(StatusItemKind kind)
{
    const Shortcut keys = panelShortcut(kind);
    // The panels are reached by key from here, also where no key reaches the strip.
    const Action open = [kind] { StatusBarController::shared().openPanelAsked(kind); };
    return {panelTitle(kind), open, keysText(keys), keys, hasStatusItem(kind)};
}

// The page's own refresh applies only while the main window is active and its page offers one.
// From the settings window, Ctrl+R therefore refreshes the connection, even with a page open
// behind it.
PageRefresh AppCoordinator::refreshCommand() const
{
    if (m_main && m_main->isActiveWindow() && m_main->page() && m_main->page()->pageRefresh)
        return *m_main->page()->pageRefresh;
    return {"Refresh Connection", [] { NetworkMonitor::shared().refreshPublicIP(); }};
}

View AppCoordinator::menuButton()
{
    // Builds the list anew at each call, so that titles, enabled states and the quit key's text
    // are current when the menu opens by F10.
    const auto items = [this] {
        MenuItems result;
        for (const Command& entry : commands())
            result.push_back({.title = entry.title,
                              .action = entry.action,
                              .isEnabled = entry.isEnabled,
                              .keysText = entry.keysText});
        return result;
    };
    const View button =
        MenuButton("", "line.3.horizontal", items, {.style = ButtonLook::Style::borderless, .tint = Tint::secondary});
    // Captures copies, since both locals are gone by the time the key is pressed.
    addShortcut(button.widget(), Shortcut{Qt::Key_F10}, [=] { popUpMenuBelow(button.widget(), items()); });
    return button.help("Menu (F10)").accessibilityLabel("Menu");
}

// Needs to be called once for each new window, before it is shown for the first time. A second
// call would add every shortcut twice.
void AppCoordinator::adopt(Window* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    for (const Command& entry : commands()) {
        if (!entry.keys.isEmpty())
            addShortcut(window, entry.keys, entry.action);
    }
    // Added apart from the list, where the quit entry has no keys: the menu entry quits at once,
    // while the key goes through quitByKey().
    addShortcut(window, command(Qt::Key_Q), quitByKey);
    // Pelorin spends most of the day without a window, so the memory of one goes back to the system.
    connect(window, &QObject::destroyed, this, [] { postToMainThread([] { malloc_trim(0); }); });
}

} // namespace pelorin
