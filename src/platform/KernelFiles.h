#pragma once

#include <QStringList>

#include <optional>

// The small text files of /proc and /sys. Whatever is missing or unreadable is absent.
namespace pelorin::KernelFiles {

// Empty when there is nothing. The text is trimmed.
QByteArray contents(const QString& path);
QString text(const QString& path);
std::optional<qint64> number(const QString& path);

// The paths of the entries that match a wildcard, "hwmon2" before "hwmon10".
QStringList entries(const QString& folder, const char* pattern = "*");

// Another attribute of the same sensor: "fan1_max" for "fan1_input" and "max".
QString sibling(const QString& path, const QString& attribute);

// The number after a name at the start of a line, as in "MemTotal:   16384 kB".
std::optional<qint64> field(const QByteArray& lines, const QByteArray& name);

} // namespace pelorin::KernelFiles
