#pragma once

#include "kit/Window.h"

#include <QUrl>

namespace pelorin {

inline const Setting<QString> appearance{"appearance", "system"};
// Whether the main window opens at launch; the key keeps its older name.
inline const Setting<bool> showInDock{"showInDock", true};

class SettingsView : public Window {
public:
    enum class Tab { general, menuBar, about };

    explicit SettingsView(Action checkForUpdates);

    QProperty<Tab> tab{Tab::general};

private:
    View generalForm();
    void setLaunchAtLogin(bool);

    QProperty<bool> m_launchAtLogin;
    QProperty<QString> m_loginError;
};

// "2.1 (57)"
QString versionText();

} // namespace pelorin
