#pragma once

#include "kit/View.h"

namespace pelorin {

struct GaugeReading {
    struct Result {
        double up = 0;
        QString downText;
        QString upText;

        bool operator==(const Result&) const = default;
    };

    double mbps = 0;
    Tint tint = Tint::blue;
    QString label;
    QString valueText;
    // The number changes all the time, so its digits do not roll.
    bool live = false;
    bool failed = false;
    std::optional<Result> result;
    Tint upTint = Tint::purple;

    QString spokenText() const;
    bool operator==(const GaugeReading&) const = default;
};

// The room for the glow around the dial, on every side.
inline constexpr int gaugeMargin = 10;

// It fills the square that it is given.
View SpeedGauge(Value<GaugeReading>);

} // namespace pelorin
