/*
 * Reads registry dates and counts days between moments; the pattern checks the form, and isValid()
 * then rejects dates such as February 30.
 */
#include "domain/RegistryDate.h"

#include <QRegularExpression>

namespace pelorin {

std::optional<QDateTime> parseRegistryDate(const QString& text)
{
    static const QRegularExpression form(R"(\A\d{4}-\d\d-\d\d(T\d\d:\d\d:\d\d(\.\d+)?(Z|[+-]\d\d:?\d\d))?\z)");
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(match.hasCaptured(1) ? text : text + "T00:00:00Z", Qt::ISODateWithMs);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

int wholeDaysBetween(const QDateTime& from, const QDateTime& to)
{
    const QDateTime start = from.toLocalTime();
    // daysTo() counts changes of date: Monday 18:00 to Tuesday 09:00 gives 1, which is corrected
    // to 0 because Tuesday 18:00 lies past the end.
    const int days = int(start.daysTo(to.toLocalTime()));
    if (days > 0 && start.addDays(days) > to)
        return days - 1;
    if (days < 0 && start.addDays(days) < to)
        return days + 1;
    return days;
}

} // namespace pelorin
