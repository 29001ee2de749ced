#pragma once

#include <QtGlobal>

namespace pelorin {

// In bytes per second.
struct TrafficSample {
    qint64 id = 0;
    double up = 0;
    double down = 0;

    bool operator==(const TrafficSample&) const = default;
};

} // namespace pelorin
