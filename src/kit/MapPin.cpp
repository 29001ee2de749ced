/*
 * Paints the marks of a map: a dot centred on its place, or a balloon whose tip touches it. The
 * shadow comes first, then the shape, then symbol and title on top. Pen, brush and font are not
 * restored, so a caller has to set its own afterwards.
 */
#include "kit/MapPin.h"

#include "kit/Font.h"
#include "kit/Symbol.h"

namespace pelorin {

namespace {

void paintShadow(QPainter& painter, QPointF centre, double radius)
{
    constexpr double blur = 4;
    const double reach = radius + blur;
    QRadialGradient shade(centre, reach);
    // For a radius of 16 the reach is 20: the shade is even up to 14 / 20 = 0.7 and fades to
    // nothing at the rim.
    shade.setStops({{(radius - blur / 2) / reach, QColor(0, 0, 0, 84)}, {1, Qt::transparent}});
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(centre, reach, reach);
}

void paintTitle(QPainter& painter, QPointF top, const QString& title)
{
    painter.setFont(Font::caption.semibold().font());
    QRectF plate(0, 0, QFontMetricsF(painter.font()).horizontalAdvance(title) + 14, 19);
    plate.moveTopLeft((top - QPointF(plate.width() / 2, 0)).toPoint());
    Surface{Tint::card.opacity(0.92), capsule, Tint::hairline}.paint(painter, plate);
    painter.setPen(Tint::primary.color());
    painter.drawText(plate, Qt::AlignCenter, title);
}

} // namespace

void paintMapDot(QPainter& painter, QPointF place, double diameter)
{
    // A diameter of 16 gets an outline of 3. Half of it lies outside the circle, so the shadow
    // starts from 9.5. The diameter must be above 4 to leave a line at all.
    const double outline = diameter / 4 - 1;
    paintShadow(painter, place, (diameter + outline) / 2);
    painter.setPen(QPen(Qt::white, outline));
    painter.setBrush(Tint::accent.color());
    painter.drawEllipse(place, diameter / 2, diameter / 2);
}

void paintMapMarker(QPainter& painter, QPointF place, const MapMarker& marker)
{
    constexpr double radius = 15;
    const QPointF centre = place - QPointF(0, radius + 8);
    const QRectF head(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    QPainterPath balloon(place);
    // Angles run anticlockwise from three o'clock. The arc goes from -65 to 245 degrees and leaves
    // 50 open at the bottom, where straight lines run to the tip.
    balloon.arcTo(head, -65, 310);
    balloon.closeSubpath();

    paintShadow(painter, centre + QPointF(0, 1), radius + 1);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(marker.tint.color());
    painter.drawPath(balloon);
    paintSymbol(painter, marker.symbol, head.adjusted(7, 7, -7, -7), Tint::white);
    if (!marker.title.isEmpty())
        paintTitle(painter, place + QPointF(0, 5), marker.title);
}

} // namespace pelorin
