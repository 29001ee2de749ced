#pragma once

#include <QStringList>

#include <optional>

namespace pelorin {

// "00", "0A", "FF": one text for each byte.
QStringList hexByteStrings(const QByteArray& bytes);

// Everything but hexadecimal digits is passed over. Absent when their number is odd.
std::optional<QByteArray> bytesFromHex(const QString& text);

} // namespace pelorin
