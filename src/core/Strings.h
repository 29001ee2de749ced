#pragma once

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace pelorin {

// What stands in for a value that is not known.
inline const QString noValue = "—";

// Without leading and trailing spaces and tabs; line breaks stay. QString::trimmed() removes those too.
QString trimmedOfSpaces(const QString& text);

// Lines end at a line feed, with or without a carriage return. Empty lines are left out.
QStringList nonEmptyLines(const QString& text);

// "%.Nf", with a full stop in every locale.
QString fixed(double value, int decimals);

// "4.2 ms" below 10, else "124 ms".
QString msText(std::optional<double> milliseconds);

// To the nearest whole number, halves away from zero, and safe for any value.
qint64 rounded(double value);

// "48 °C", or "– °C" for a temperature that is not known.
QString celsiusText(std::optional<double> celsius);

// Decimal digits with an optional sign, and nothing else: QString::toLongLong() lets white space pass.
std::optional<qint64> parseInteger(QStringView text);

// "August 14, 1995" in the user's locale and time zone.
QString longDateText(const QDateTime&);

// "65,536", grouped as the user's locale does.
QString groupedNumber(quint64 number);

// The present, non-empty parts with the separator between them.
QString joinPresent(std::initializer_list<std::optional<QString>> parts, const QString& separator);

// Outside text as one path segment or query value of a URL. Names and addresses stay as they are.
QString percentEncoded(const QString& text);

// "512 KB", "1.5 MB", "7.81 GB". Memory counts in 1,024s and files in 1,000s.
enum class ByteCountStyle { memory, file };
QString byteCountText(qint64 bytes, ByteCountStyle);

} // namespace pelorin
