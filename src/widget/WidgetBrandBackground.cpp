/*
 * Paints the widget's branded background as three layers in one rounded rectangle: a diagonal blue
 * gradient and two blurred circles of light. The blur is computed as gradient stops, so no image
 * has to be filtered when the widget is drawn.
 */
#include "widget/WidgetBrandBackground.h"

#include "kit/Canvas.h"

#include <numbers>

namespace pelorin {

namespace {

QBrush deepBlue(const QRectF& rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    // QColor ignores the alpha byte of such a number, so this bottom layer is opaque.
    gradient.setStops({{0, QColor(0x1F4FB8)}, {1, QColor(0x081633)}});
    return gradient;
}

// The largest circle that fits, blurred: its edge falls off as the error function does.
QBrush blurredCircle(const QRectF& rect, Tint tint, double blur, QPointF offset)
{
    constexpr int steps = 24;
    const double radius = std::min(rect.width(), rect.height()) / 2;
    // Three blur widths past the edge, hardly anything of the circle is left.
    const double reach = radius + 3 * blur;
    const auto edge = [blur](double distance) { return std::erf(distance / blur / std::numbers::sqrt2); };
    QRadialGradient gradient(rect.center() + offset, reach);
    for (int step = 0; step <= steps; ++step) {
        const double distance = reach * step / steps;
        // For a rectangle 364 by 170 with a blur of 50, the radius is 85 and the reach 235. The
        // coverage is about 0.83 at the centre, 0.46 at the circle's edge and 0.001 at the reach,
        // where the last stop's colour carries on outwards.
        const double coverage = edge(radius) * (edge(radius - distance) + edge(radius + distance)) / 2;
        gradient.setColorAt(double(step) / steps, tint.opacity(coverage).color());
    }
    return gradient;
}

} // namespace

View WidgetBrandBackground(double cornerRadius)
{
    const auto paint = [cornerRadius](QPainter& painter, const QRectF& rect) {
        painter.setPen(Qt::NoPen);
        // The order matters: the opaque gradient comes first and would hide the circles if painted
        // later. Offsets count down the screen, so the first circle sits up and to the right, the
        // second down and to the left.
        for (const QBrush& layer : {deepBlue(rect), blurredCircle(rect, brandBlue.opacity(0.55), 50, {80, -70}),
                                    blurredCircle(rect, brandGreen.opacity(0.1), 60, {-90, 90})}) {
            painter.setBrush(layer);
            painter.drawRoundedRect(rect, cornerRadius, cornerRadius);
        }
    };
    return Canvas{paint}.fillHeight();
}

} // namespace pelorin
