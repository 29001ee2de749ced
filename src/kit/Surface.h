#pragma once

#include "kit/Tint.h"

class QPainter;
class QRectF;

namespace pelorin {

// A corner radius that makes the short sides fully round.
inline constexpr double capsule = 1e6;

// A rounded rectangle with a fill and a hairline border.
struct Surface {
    Tint fill;
    double radius = 0;
    Tint border;

    static constexpr Surface card(double radius = 18) { return {Tint::card, radius, Tint::hairline}; }

    void paint(QPainter&, const QRectF&) const;
    bool operator==(const Surface&) const = default;
};

// The focus ring around a control with this fill: the accent, or where the accent would not stand out from the fill,
// a near black or white that stands out from the fill and from any ground.
Tint focusRing(Tint fill);
void paintFocusRing(QPainter&, const QRectF&, double radius, Tint fill = Tint::clear);

} // namespace pelorin
