#pragma once

#include <QDateTime>

#include <optional>

namespace pelorin {

struct CheckResult {
    // When the check began.
    QDateTime date;
    bool ok = false;
    std::optional<double> ms;
    std::optional<QString> message;

    bool operator==(const CheckResult&) const = default;
};

} // namespace pelorin
