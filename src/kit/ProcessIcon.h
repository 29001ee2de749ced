#pragma once

#include <QIcon>

#include <optional>

namespace pelorin {

QIcon genericProcessIcon();
// For the names of the sample processes.
std::optional<QIcon> demoAppIcon(const QString& name);

// The icon of a process's row: the demo icon in demo mode, else its application's, else the generic one.
QIcon processIcon(qint32 pid, const QString& name, const std::optional<QString>& path = std::nullopt);

} // namespace pelorin
