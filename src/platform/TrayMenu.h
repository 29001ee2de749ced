#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>

namespace pelorin {

// Serves a menu of one entry while the owner lives. GNOME's tray shows no item that lacks a menu, and Xfce's keeps a
// right click on such an item for itself, showing its own menu.
QDBusObjectPath serveTrayMenu(QObject* owner, QDBusConnection, const QString& title, std::function<void()> action);

} // namespace pelorin
