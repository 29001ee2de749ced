#pragma once

#include "infra-monitor/CheckResult.h"
#include "kit/View.h"

namespace pelorin {

inline constexpr int sparklineSlots = 40;

// Response times as a line from the left, and failures as red marks. The oldest result comes first.
View Sparkline(Value<QList<CheckResult>> results, Value<Tint>);
// What the line shows, in words: "Last 40 checks: 2 failed, 38 to 120 ms".
QString sparklineText(const QList<CheckResult>&);

} // namespace pelorin
