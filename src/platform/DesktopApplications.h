#pragma once

#include "platform/Task.h"

#include <QStringList>
#include <QUrl>

#include <optional>

namespace pelorin {

// The desktop's own utilities and settings panes.
enum class DesktopTarget {
    activityMonitor,
    console,
    terminal,
    systemSettings,
    networkSettings,
    firewallSettings,
    securitySettings,
    diskSettings,
    locationSettings,
    softwareUpdateSettings,
    notificationSettings,
};

struct DesktopApplication {
    QString program;
    QStringList arguments;
    // In the icon theme.
    QString iconName;
    // As its desktop entry names it for menus, else the program's file name.
    QString name;
};

// Opening does not wait and reports nothing. Disable a button whose target cannot be opened.
namespace DesktopApplications {

// The installed program for the target, the running desktop's own first.
std::optional<DesktopApplication> find(DesktopTarget);
bool canOpen(DesktopTarget);
void open(DesktopTarget);

bool canOpenURL();
void openURL(const QUrl&);

// The program that the desktop opens links such as "geo:" with: the default that a mimeapps.list names, else one
// whose desktop entry takes them. Its arguments hold "%u" where the link goes.
std::optional<DesktopApplication> handlerForScheme(const QString& scheme);
void openWith(const DesktopApplication&, const QUrl&);

bool canShowFiles();
// Selects the file or folder in the file manager, or else opens the folder that holds it. False where neither could be
// asked.
Task<bool> showInFileManager(QString path);

} // namespace DesktopApplications

} // namespace pelorin
