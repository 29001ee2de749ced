#pragma once

#include <QDateTime>

#include <optional>

namespace pelorin {

// An ISO 8601 date and time with its zone, or a plain date, which counts as midnight UTC.
std::optional<QDateTime> parseRegistryDate(const QString& text);

// The days of the local calendar that fit wholly between two moments; negative when the second comes first.
int wholeDaysBetween(const QDateTime& from, const QDateTime& to);

} // namespace pelorin
