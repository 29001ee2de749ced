#include "core/Strings.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <charconv>
#include <cmath>

namespace pelorin {

QString trimmedOfSpaces(const QString& text)
{
    const auto isSpace = [](QChar character) {
        return character == '\t' || character.category() == QChar::Separator_Space;
    };
    QStringView rest = text;
    while (!rest.isEmpty() && isSpace(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && isSpace(rest.back()))
        rest.chop(1);
    return rest.toString();
}

QStringList nonEmptyLines(const QString& text)
{
    return QString(text).replace("\r\n", "\n").split('\n', Qt::SkipEmptyParts);
}

QString fixed(double value, int decimals)
{
    char buffer[400];
    const auto end = std::to_chars(buffer, std::end(buffer), value, std::chars_format::fixed, decimals).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

QString msText(std::optional<double> milliseconds)
{
    return milliseconds ? fixed(*milliseconds, *milliseconds < 10 ? 1 : 0) + " ms" : noValue;
}

qint64 rounded(double value)
{
    constexpr double limit = 9e18;
    return std::isnan(value) ? 0 : std::llround(std::clamp(value, -limit, limit));
}

QString celsiusText(std::optional<double> celsius)
{
    return (celsius ? QString::number(rounded(*celsius)) : "–") + " °C";
}

std::optional<qint64> parseInteger(QStringView text)
{
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    const bool isBare = std::ranges::all_of(text, [](QChar character) { return character > ' ' && character <= '9'; });
    return isNumber && isBare ? std::optional(number) : std::nullopt;
}

QString longDateText(const QDateTime& date)
{
    static const QRegularExpression weekday(R"(\Adddd[,\s]*|,?\s*dddd)");
    const QLocale locale;
    return locale.toString(date.toLocalTime().date(), locale.dateFormat(QLocale::LongFormat).remove(weekday));
}

QString groupedNumber(quint64 number)
{
    // The C locale would not group at all.
    return (QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale()).toString(number);
}

QString joinPresent(std::initializer_list<std::optional<QString>> parts, const QString& separator)
{
    QStringList present;
    for (const auto& part : parts) {
        if (part && !part->isEmpty())
            present.append(*part);
    }
    return present.join(separator);
}

QString percentEncoded(const QString& text)
{
    // A segment of dots alone would climb the path.
    const bool isDotSegment = text == "." || text == "..";
    return isDotSegment ? text + "%20" : QString::fromLatin1(QUrl::toPercentEncoding(text, ":"));
}

QString byteCountText(qint64 bytes, ByteCountStyle style)
{
    const double step = style == ByteCountStyle::memory ? 1024 : 1000;
    if (bytes == 0)
        return "0 KB";
    if (std::abs(double(bytes)) < step)
        return QString::number(bytes) + (bytes == 1 ? " byte" : " bytes");

    const QStringList units{"KB", "MB", "GB", "TB", "PB"};
    double value = double(bytes) / step;
    int unit = 0;
    for (; std::abs(value) >= step && unit + 1 < units.size(); ++unit)
        value /= step;
    QString number = fixed(value, std::min(unit, 2));
    while (number.contains('.') && (number.endsWith('0') || number.endsWith('.')))
        number.chop(1);
    return number + ' ' + units[unit];
}

} // namespace pelorin
