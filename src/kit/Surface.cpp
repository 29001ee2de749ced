/*
 * Paints rounded rectangles and focus rings. A surface is filled first and its border stroked over
 * the fill, both through one helper that leaves the painter as it found it. The ring's colour is
 * chosen for light and dark separately.
 */
#include "kit/Surface.h"

#include <QPainter>

namespace pelorin {

namespace {

void drawRounded(QPainter& painter, const QRectF& rect, double radius, const QBrush& brush, const QPen& pen)
{
    // A pen is centred on its path, so moving the path in by half its width keeps the stroke
    // inside the rectangle. A capsule of 40 by 20 with a 2 wide pen gets a corner of 10 - 1 = 9.
    const double inset = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
    const double corner = std::max(0.0, std::min({radius, rect.width() / 2, rect.height() / 2}) - inset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(brush);
    painter.setPen(pen);
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), corner, corner);
    painter.restore();
}

} // namespace

void Surface::paint(QPainter& painter, const QRectF& rect) const
{
    // Most repaints are of one small child, far from the corners and the border.
    const QRectF dirty = painter.hasClipping() ? painter.clipBoundingRect() : rect;
    // A corner's arc comes in by about 0.29 of its radius at 45 degrees, so a third clears it, and
    // the 1 clears the border.
    if (radius < capsule &&
        rect.adjusted(1 + radius / 3, 1 + radius / 3, -1 - radius / 3, -1 - radius / 3).contains(dirty))
        return painter.fillRect(dirty, fill.color());
    if (fill != Tint::clear)
        drawRounded(painter, rect, radius, fill.color(), Qt::NoPen);
    if (border != Tint::clear)
        drawRounded(painter, rect, radius, Qt::NoBrush, QPen(border.color(), 1));
}

Tint focusRing(Tint fill)
{
    constexpr double leastContrast = 3;
    constexpr Tint ink{0xFF101216, 0xFFFFFFFF};
    const auto ring = [=](QRgb fill, QRgb accent, QRgb ink, QRgb ground) {
        return qAlpha(fill) == 0 || contrast(accent, composed(fill, ground)) >= leastContrast ? accent : ink;
    };
    return {ring(fill.light, Tint::accent.light, ink.light, Tint::ground.light),
            ring(fill.dark, Tint::accent.dark, ink.dark, Tint::ground.dark)};
}

void paintFocusRing(QPainter& painter, const QRectF& rect, double radius, Tint fill)
{
    drawRounded(painter, rect, radius, Qt::NoBrush, QPen(focusRing(fill).color(), 2));
}

} // namespace pelorin
