#pragma once

#include <QObject>

namespace pelorin {

// Tells whether the desktop prefers dark windows: once its settings portal has answered, and on every change.
void watchDesktopColorScheme(QObject* owner, std::function<void(bool prefersDark)> handler);

} // namespace pelorin
