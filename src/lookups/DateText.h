#pragma once

#include <QDateTime>

namespace pelorin {

// "August 14, 1995" in the user's locale and time zone.
QString longDateText(const QDateTime&);

// The long date and its distance from now: "August 14, 2031 (in 4 years)". A text that is no date stays as it is.
QString registryDateText(const QString& text, const QDateTime& now = QDateTime::currentDateTime());

} // namespace pelorin
