/*
 * Turns measurements, dates and ids into the short texts that are shown, sent or saved. idText
 * also makes the keys of the state files, which are parsed back into ids on load.
 */
#include "infra-monitor/MonitorTexts.h"

#include "core/Strings.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace pelorin {

QString formatResponseTime(double milliseconds)
{
    return milliseconds >= 1000 ? fixed(milliseconds / 1000, 1) + " s" : fixed(milliseconds, 0) + " ms";
}

QString uptimeText(double share)
{
    // A share of 0.9995 gives "100%", 0.9994 gives "99.94%" and 0.973 gives "97.3%".
    return share >= 0.9995 ? "100%" : fixed(share * 100, share >= 0.99 ? 2 : 1) + '%';
}

QString intervalText(qint64 seconds)
{
    if (seconds < 60)
        return QString::number(seconds) + " s";
    return seconds < 3600 ? QString::number(seconds / 60) + " min" : QString::number(seconds / 3600) + " h";
}

QString durationText(double seconds)
{
    // A smaller unit of zero is left out: 7200 seconds give "2h", 11100 give "3h 5m".
    const auto twoUnits = [](qint64 large, char largeUnit, qint64 small, char smallUnit) {
        return QString::number(large) + largeUnit + (small ? ' ' + QString::number(small) + smallUnit : QString());
    };
    // A negative span counts as zero, and fractions are cut, so 59.9 seconds stay "59s".
    const qint64 whole = rounded(std::floor(std::max(seconds, 0.0)));
    if (whole < 60)
        return QString::number(whole) + 's';
    if (whole < 3600)
        return QString::number(whole / 60) + 'm';
    if (whole < 86400)
        return twoUnits(whole / 3600, 'h', whole % 3600 / 60, 'm');
    return twoUnits(whole / 86400, 'd', whole % 86400 / 3600, 'h');
}

QString abbreviatedDate(const QDateTime& moment)
{
    // Takes the commas and spaces around the weekday too: "dddd, MMMM d, yyyy" becomes "MMMM d,
    // yyyy".
    static const QRegularExpression weekday(R"([,\s]*dddd[,\s]*)");
    const QLocale locale;
    const QString format = locale.dateFormat(QLocale::LongFormat).remove(weekday).replace("MMMM", "MMM");
    return locale.toString(moment.toLocalTime().date(), format);
}

QString idText(const QUuid& id)
{
    // Its digits are ASCII, which QByteArray raises without looking up case tables: ids are written by the hundred
    // thousand.
    return QString::fromLatin1(id.toByteArray(QUuid::WithoutBraces).toUpper());
}

} // namespace pelorin
