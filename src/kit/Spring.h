#pragma once

#include <cmath>
#include <numbers>

namespace pelorin {

// A value that glides to its target without swinging beyond it, and keeps its pace when the target moves.
struct Spring {
    // About the seconds that a move takes.
    double response;
    double target = 0;
    double value = 0;
    double velocity = 0;

    bool isMoving() const { return value != target; }

    void settle()
    {
        value = target;
        velocity = 0;
    }

    void advance(double seconds)
    {
        const double frequency = 2 * std::numbers::pi / response;
        const double decay = std::exp(-frequency * seconds);
        const double drift = velocity + frequency * (value - target);
        value = target + (value - target + drift * seconds) * decay;
        velocity = (velocity - frequency * drift * seconds) * decay;
        if (std::abs(value - target) < 1e-3 && std::abs(velocity) < 1e-2)
            settle();
    }
};

} // namespace pelorin
