/*
 * Draws upload and download rates as two curves that grow away from a shared centre line.
 * trafficPoints() turns samples into coordinates without touching a painter, and the lambda in
 * TrafficGraph() calls it once for each direction on every paint. Both areas are filled before
 * either curve is stroked, so no fill covers a line.
 */
#include "network-status/views/TrafficGraph.h"

#include "kit/Canvas.h"

namespace pelorin {

namespace {

void fillArea(QPainter& painter, QPolygonF points, Tint tint, double middle, double edge)
{
    if (points.isEmpty())
        return;
    QLinearGradient gradient(0, edge, 0, middle);
    gradient.setStops({{0, tint.opacity(0.45).color()}, {1, tint.opacity(0.05).color()}});
    points << QPointF(points.last().x(), middle) << QPointF(points.first().x(), middle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPolygon(points, Qt::WindingFill);
}

void strokeLine(QPainter& painter, const QPolygonF& points, Tint tint)
{
    painter.setPen(QPen(tint.color(), 1.4, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPolyline(points);
}

} // namespace

QPolygonF trafficPoints(const QList<TrafficSample>& samples, TrafficDirection direction, int capacity, QSizeF size)
{
    const auto rate = direction == TrafficDirection::up ? &TrafficSample::up : &TrafficSample::down;
    // The floor of 1024 keeps the division below from zero when nothing flows, and stops tiny
    // rates from filling the graph.
    double scale = 1024;
    for (const TrafficSample& sample : samples)
        scale = std::max(scale, sample.*rate);
    const double middle = size.height() / 2;
    // Four units stay free at the outer edge. With a height of 108 the middle is 54 and the upload
    // reach is -50, so a rate equal to the scale lands at y = 4.
    const double reach = (middle - 4) * (direction == TrafficDirection::up ? -1 : 1);
    const double step = size.width() / std::max(capacity - 1, 1);

    QPolygonF points;
    // Samples sit against the right edge: with a capacity of 60 and 10 samples, positions run from
    // 50 to 59, and 59 steps make the full width.
    for (qsizetype position = capacity - samples.size(); const TrafficSample& sample : samples)
        points.append({double(position++) * step, middle + sample.*rate / scale * reach});
    return points;
}

View TrafficGraph(Value<QList<TrafficSample>> samples, int capacity, Tint upColor, Tint downColor)
{
    const auto paint = [=](QPainter& painter, const QRectF& rect) {
        const double middle = rect.height() / 2;
        const QPolygonF up = trafficPoints(samples(), TrafficDirection::up, capacity, rect.size());
        const QPolygonF down = trafficPoints(samples(), TrafficDirection::down, capacity, rect.size());
        fillArea(painter, up, upColor, middle, 0);
        fillArea(painter, down, downColor, middle, rect.height());
        strokeLine(painter, up, upColor);
        strokeLine(painter, down, downColor);
        painter.fillRect(QRectF(0, middle - 0.5, rect.width(), 1), Tint::primary.opacity(0.18).color());
    };
    return Canvas{paint}.accessibilityLabel("Network traffic graph", QAccessible::Chart);
}

} // namespace pelorin
