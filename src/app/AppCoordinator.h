#pragma once

#include "app/SettingsView.h"
#include "core/AppState.h"
#include "window/RootWindow.h"

namespace pelorin {

// Opens and closes the application's windows for code that is not a view, and gives each the menu commands.
// A closed window is destroyed.
class AppCoordinator : public QObject {
public:
    AppCoordinator();

    void showMainWindow();
    void showSettings(std::optional<SettingsView::Tab> = std::nullopt);
    // False when neither the main, the settings nor the update window is open.
    bool bringWindowsForward();

private:
    struct Command {
        QString title;
        Action action;
        QString keysText;
        QList<QKeySequence> keys;
        bool isEnabled = true;
    };

    void followUpdater();
    QList<Command> commands();
    static Command panelCommand(StatusItemKind);
    PageRefresh refreshCommand() const;
    View menuButton();
    void adopt(Window*);

    QPointer<RootWindow> m_main;
    QPointer<SettingsView> m_settings;
    QPointer<Window> m_update;
};

} // namespace pelorin
