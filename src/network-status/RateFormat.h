#pragma once

#include <QString>

namespace pelorin {

enum class RateStyle { full, compact };

// "2.50 MB/s", or "2.5 MB/s" when compact.
QString formatRate(double bytesPerSecond, RateStyle = RateStyle::full);

// "2.5M"
QString formatCount(double value);

} // namespace pelorin
