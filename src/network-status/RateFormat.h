#pragma once

#include <QString>

namespace pelorin {

enum class RateStyle { full, compact };

// "2.50 MB/s", or "2.5 MB/s" when compact.
QString formatRate(double bytesPerSecond, RateStyle = RateStyle::full);

} // namespace pelorin
