#pragma once

#include <QString>

namespace pelorin {

struct ProcessUsage {
    int pid = 0;
    QString name;
    // Percent of one processor, or resident bytes.
    double value = 0;

    bool operator==(const ProcessUsage&) const = default;
};

} // namespace pelorin
