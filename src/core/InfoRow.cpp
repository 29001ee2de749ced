/*
 * Builds lists of titled rows and leaves out values that are absent or blank: appendRow adds to
 * the caller's list, while infoRows makes a new one in the order of its pairs.
 */
#include "core/InfoRow.h"

#include "core/Strings.h"

namespace pelorin {

void appendRow(const QString& title, const std::optional<QString>& value, QList<InfoRow>& rows)
{
    if (const QString trimmed = value.value_or("").trimmed(); !trimmed.isEmpty())
        rows.append({title, trimmed});
}

QList<InfoRow> infoRows(std::initializer_list<std::pair<QString, std::optional<QString>>> pairs)
{
    QList<InfoRow> rows;
    for (const auto& [title, value] : pairs) {
        if (value && !trimmedOfSpaces(*value).isEmpty())
            rows.append({title, *value});
    }
    return rows;
}

} // namespace pelorin
