#include "diagnostics/views/SpeedDial.h"

#include "kit/Font.h"

#include <QPainter>
#include <QtMath>

namespace pelorin {

namespace {

constexpr std::array scalePoints{0, 5, 10, 25, 50, 100, 250, 500, 1000};
constexpr int segments = scalePoints.size() - 1;
// Clockwise from three o'clock.
constexpr double startAngle = 135;
constexpr double sweep = 270;

struct Ring {
    double radius;
    double width;
    double trackOpacity;
    double glow;
    double knob;
};

QPointF pointAt(double position, double distance)
{
    const double angle = qDegreesToRadians(startAngle + sweep * position);
    return distance * QPointF(std::cos(angle), std::sin(angle));
}

void strokeArc(QPainter& painter, double radius, double position, const QBrush& brush, double width)
{
    painter.setPen(QPen(brush, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(-radius, -radius, 2 * radius, 2 * radius), int(-startAngle * 16),
                    int(-sweep * position * 16));
}

// A conical gradient runs counter-clockwise. It begins in the dial's gap, so that its seam misses the round caps.
QBrush sweepGradient(Tint tint)
{
    QConicalGradient gradient(0, 0, -90);
    gradient.setStops({{0.125, tint.color()}, {0.875, tint.opacity(0.45).color()}});
    return gradient;
}

void paintRing(QPainter& painter, const Ring& ring, double position, Tint tint)
{
    strokeArc(painter, ring.radius, 1, Tint::primary.opacity(ring.trackOpacity).color(), ring.width);
    if (position <= 0)
        return;
    for (double spread = 2; spread <= ring.glow; spread += 2)
        strokeArc(painter, ring.radius, position, tint.opacity(0.03).color(), ring.width + 2 * spread);
    strokeArc(painter, ring.radius, position, sweepGradient(tint), ring.width);
    painter.setPen(QPen(tint.opacity(0.6).color(), 1));
    painter.setBrush(Tint::white.color());
    painter.drawEllipse(pointAt(position, ring.radius - ring.width / 2), ring.knob / 2, ring.knob / 2);
}

void paintTicks(QPainter& painter, const SpeedDial& dial)
{
    constexpr int steps = 4 * segments;
    const double outer = dial.radius - 33 - 14 * dial.resultShare;
    for (int step = 0; step <= steps; ++step) {
        const double at = double(step) / steps;
        const bool isMajor = step % 4 == 0;
        const bool isLit = dial.position > 0 && at <= dial.position + 0.0001;
        const Tint ink = isLit ? dial.tint.opacity(isMajor ? 1 : 0.7) : Tint::secondary.opacity(isMajor ? 0.5 : 0.25);
        painter.setPen(QPen(ink.color(), isMajor ? 2 : 1.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(pointAt(at, outer), pointAt(at, outer - (isMajor ? 9 : 5)));
    }
}

void paintLabels(QPainter& painter, const SpeedDial& dial)
{
    painter.setFont(Font::caption.semibold().font());
    for (int index = 0; index <= segments; ++index) {
        const double at = double(index) / segments;
        const bool isLit = dial.position > 0 && at <= dial.position + 0.001;
        painter.setPen((isLit ? Tint::primary : Tint::secondary.opacity(0.7)).color());
        painter.drawText(QRectF(pointAt(at, dial.labelRadius()), QSizeF(0, 0)), Qt::AlignCenter | Qt::TextDontClip,
                         index == segments ? "1k+" : QString::number(scalePoints[index]));
    }
}

} // namespace

double gaugePosition(double mbps)
{
    if (!(mbps > 0))
        return 0;
    if (mbps >= scalePoints.back())
        return 1;
    const auto upper = std::ranges::upper_bound(scalePoints, mbps);
    const auto lower = upper - 1;
    return (double(lower - scalePoints.begin()) + (mbps - *lower) / (*upper - *lower)) / segments;
}

void SpeedDial::paint(QPainter& painter) const
{
    paintRing(painter, {.radius = radius - 9, .width = 18, .trackOpacity = 0.08, .glow = 10, .knob = 12}, position,
              tint);
    if (resultShare > 0) {
        painter.setOpacity(resultShare);
        paintRing(painter, {.radius = radius - 33, .width = 8, .trackOpacity = 0.06, .glow = 6, .knob = 8}, upPosition,
                  upTint);
        painter.setOpacity(1);
    }
    paintTicks(painter, *this);
    paintLabels(painter, *this);
}

} // namespace pelorin
