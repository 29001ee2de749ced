#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace pelorin {

// A titled value. Rows are told apart by their place in a list, so that equal results leave a view untouched.
struct InfoRow {
    QString title;
    QString value;

    bool operator==(const InfoRow&) const = default;
};

// Appends the trimmed value, unless it is absent or blank.
void appendRow(const QString& title, const std::optional<QString>& value, QList<InfoRow>& rows);

// The pairs whose value is present and more than spaces, untrimmed.
QList<InfoRow> infoRows(std::initializer_list<std::pair<QString, std::optional<QString>>> pairs);

} // namespace pelorin
