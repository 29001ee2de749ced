#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>

namespace pelorin {

// GNOME's tray shows no item that lacks a menu, and Xfce's keeps a right click on such an item for itself.
bool trayNeedsMenus();

// Serves a menu of one entry while the owner lives.
QDBusObjectPath serveTrayMenu(QObject* owner, QDBusConnection, const QString& title, std::function<void()> action);

} // namespace pelorin
