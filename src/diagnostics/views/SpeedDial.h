#pragma once

#include "kit/Tint.h"

class QPainter;

namespace pelorin {

// Where a speed lies on the dial, from 0 to 1.
double gaugePosition(double mbps);

// The face of the speed gauge: its arcs, ticks and scale.
struct SpeedDial {
    double radius = 0;
    double position = 0;
    Tint tint;
    double upPosition = 0;
    Tint upTint;
    // From 0 to 1, as the inner arc of a result fades in and the scale makes room for it.
    double resultShare = 0;

    double labelRadius() const { return radius - 58 - 12 * resultShare; }
    // Around the painter's origin.
    void paint(QPainter&) const;
};

} // namespace pelorin
