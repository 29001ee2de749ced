/*
 * Words a registry date together with its rounded distance from a given moment, and passes on text
 * it can't parse.
 */
#include "lookups/DateText.h"

#include "domain/RegistryDate.h"

namespace pelorin {

QString registryDateText(const QString& text, const QDateTime& now)
{
    const auto date = parseRegistryDate(text);
    if (!date)
        return text;
    const int daysAhead = wholeDaysBetween(now, *date);
    const int days = std::abs(daysAhead);
    // Division drops the remainder: 59 stays "59 days", 60 gives "2 months", 729 "24 months" and
    // 730 "2 years".
    const QString amount = days < 60    ? QString::number(days) + (days == 1 ? " day" : " days")
                           : days < 730 ? QString::number(days / 30) + " months"
                                        : QString::number(days / 365) + " years";
    return longDateText(*date) + " (" + (daysAhead >= 0 ? "in " + amount : amount + " ago") + ')';
}

} // namespace pelorin
