#pragma once

#include <QString>

#include <optional>

// What the desktop knows about programs. For any thread.
namespace pelorin {

struct DesktopEntry {
    QString name;
    // A name in the icon theme, or a path.
    QString icon;
};

std::optional<QString> processPath(qint32 pid);

// The application in the desktop's menu that this program file is.
std::optional<DesktopEntry> applicationAt(const QString& path);
std::optional<DesktopEntry> runningApplication(qint32 pid);

} // namespace pelorin
