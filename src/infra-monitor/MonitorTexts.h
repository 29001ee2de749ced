#pragma once

#include <QDateTime>
#include <QUuid>

namespace pelorin {

// "300 ms", "2.5 s"
QString formatResponseTime(double milliseconds);
// "100%", "99.95%", "97.3%"
QString uptimeText(double share);
// "30 s", "5 min", "1 h"
QString intervalText(qint64 seconds);
// "45s", "12m", "3h 5m", "2d 4h"
QString durationText(double seconds);
// The local date alone: "Mar 1, 2026".
QString abbreviatedDate(const QDateTime&);
// Upper case, without braces.
QString idText(const QUuid&);

} // namespace pelorin
