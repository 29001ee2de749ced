/*
 * Draws line charts with optional axes and rules into any painter, and wraps that in a Canvas for
 * use as a view. paintChart() first settles the plot's rectangle, from which drawYAxis() takes
 * room for its marks, and then maps the series and rules into it. Later drawing lies on top, so
 * grid lines are beneath the curves and rules above them.
 */
#include "kit/Chart.h"

#include "kit/Canvas.h"
#include "kit/Font.h"

namespace pelorin {

namespace {

// Maps values to pixels. It refers to the data without owning it, so it must not outlive the call
// that paints.
struct Plot {
    QRectF rect;
    const ChartData& data;

    static double fraction(double value, ChartData::Range range)
    {
        // An empty or reversed range would divide by zero or mirror the chart, so all its values
        // go to the start.
        return range.upper > range.lower ? (value - range.lower) / (range.upper - range.lower) : 0;
    }
    double x(double value) const { return rect.left() + rect.width() * fraction(value, data.x); }
    double y(double value) const
    {
        // Pixels count downwards, so a larger value has a smaller y: 50 in a range of 0 to 200,
        // drawn 100 high, lies 25 above the bottom. Values out of range stop at the edge here,
        // while x() lets them run past it.
        return rect.bottom() - rect.height() * std::clamp(fraction(value, data.y), 0.0, 1.0);
    }
};

QString markText(double value)
{
    // Nine digits hide the rounding of doubles: three steps of 0.1 read "0.3" and not
    // 0.30000000000000004.
    return QString::number(value, 'g', 9);
}

void drawLabel(QPainter& painter, const QString& text, const QRectF& rect, Qt::Alignment alignment)
{
    painter.setPen(Tint::secondary.color());
    // Callers pass a rectangle of no size as an anchor. The alignment says to which side the text
    // grows from it, and without TextDontClip it would be cut away.
    painter.drawText(rect, int(alignment) | Qt::TextDontClip, text);
}

void drawSeries(QPainter& painter, const Plot& plot, const ChartData::Series& series)
{
    QList<QPointF> points;
    for (const QPointF& point : series.points)
        points.append({plot.x(point.x()), plot.y(point.y())});
    if (points.isEmpty())
        return;

    const QPainterPath line = smoothCurve(points);
    if (series.areaOpacity > 0) {
        QPainterPath area = line;
        area.lineTo(points.last().x(), plot.rect.bottom());
        area.lineTo(points.first().x(), plot.rect.bottom());
        // Runs over the height of the plot, not of the curve, so the fade does not shift as the
        // values change.
        QLinearGradient fade(plot.rect.topLeft(), plot.rect.bottomLeft());
        fade.setStops({{0, series.tint.opacity(series.areaOpacity).color()}, {1, series.tint.opacity(0).color()}});
        painter.fillPath(area, fade);
    }
    painter.strokePath(line, QPen(series.tint.color(), series.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (series.dotDiameter > 0) {
        painter.setPen(QPen(series.tint.color(), series.dotDiameter, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoints(points.constData(), int(points.size()));
    }
}

void drawRule(QPainter& painter, const Plot& plot, const ChartData::Rule& rule)
{
    QPen pen(rule.tint.color(), rule.width, Qt::SolidLine, Qt::FlatCap);
    // Qt measures dashes in pen widths, so the division makes them 4 pixels long at any width.
    if (rule.isDashed)
        pen.setDashPattern({4 / rule.width, 4 / rule.width});
    painter.setPen(pen);
    if (rule.orientation == Qt::Vertical)
        return painter.drawLine(QLineF(plot.x(rule.at), plot.rect.top(), plot.x(rule.at), plot.rect.bottom()));
    // The middle of a pixel keeps a line one pixel wide sharp: 37.8 becomes 37.5.
    const double y = std::floor(plot.y(rule.at)) + 0.5;
    painter.drawLine(QLineF(plot.rect.left(), y, plot.rect.right(), y));
    drawLabel(painter, rule.label, {plot.rect.right(), y - 2, 0, 0}, Qt::AlignRight | Qt::AlignBottom);
}

// Takes the room for its marks out of the plot.
void drawYAxis(QPainter& painter, Plot& plot)
{
    const QList<double> marks = axisMarks(plot.data.y, plot.rect.height() > 120 ? 4 : 2);
    double width = painter.fontMetrics().horizontalAdvance(*plot.data.yAxis);
    for (const double mark : marks)
        width = std::max<double>(width, painter.fontMetrics().horizontalAdvance(markText(mark)));
    const double right = plot.rect.left() + width;
    drawLabel(painter, *plot.data.yAxis, {right, plot.rect.top(), 0, 0}, Qt::AlignRight | Qt::AlignTop);
    // Must come after the marks are measured and before they are drawn, because y() works from
    // this rectangle. The larger gap at the top is for the axis text, which stands above the
    // marks.
    plot.rect.adjust(width + 8, plot.data.yAxis->isEmpty() ? 6 : 22, 0, -6);
    for (const double mark : marks) {
        drawRule(painter, plot, {.at = mark, .tint = Tint::hairline});
        drawLabel(painter, markText(mark), {right, plot.y(mark), 0, 0}, Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace

QPainterPath smoothCurve(const QList<QPointF>& points)
{
    const auto secant = [&](qsizetype index) {
        const QPointF step = points[index + 1] - points[index];
        // Points that share an x, or go backwards, count as level instead of dividing by zero.
        return step.x() > 0 ? step.y() / step.x() : 0;
    };
    const auto slope = [&](qsizetype index) {
        const double before = secant(std::max<qsizetype>(index - 1, 0));
        const double after = secant(std::min(index, points.size() - 2));
        // The harmonic mean leans towards the flatter side: secants of 1 and 3 give 1.5. Where the
        // direction turns, the slope is 0, so that the curve does not swing past a peak. At either
        // end both secants are the same one, which is then the slope.
        return before * after > 0 ? 2 * before * after / (before + after) : 0;
    };
    QPainterPath path(points.value(0));
    for (qsizetype index = 1; index < points.size(); ++index) {
        const double third = (points[index].x() - points[index - 1].x()) / 3;
        path.cubicTo(points[index - 1] + third * QPointF(1, slope(index - 1)),
                     points[index] - third * QPointF(1, slope(index)), points[index]);
    }
    return path;
}

QList<double> axisMarks(ChartData::Range range, int count)
{
    const double rough = (range.upper - range.lower) / count;
    // Turns away a range that is empty, reversed, infinite or not a number, for which the
    // logarithm below has no use.
    if (!std::isnormal(rough) || rough < 0)
        return {};
    const double magnitude = std::pow(10, std::floor(std::log10(rough)));
    const double leading = rough / magnitude;
    // Rounds to a step of 1, 2, 5 or 10 times a power of ten. For 0 to 100 and a count of 4, rough
    // is 25 and leading 2.5, so the step is 20 and there are six marks.
    const double step = magnitude * (leading < 1.5 ? 1 : leading < 3.5 ? 2 : leading < 7.5 ? 5 : 10);
    QList<double> marks;
    // Multiplies instead of adding up, so rounding errors do not gather. The limit on the number
    // of marks also ends the loop where doubles are too coarse for ++index to change anything.
    for (double index = std::ceil(range.lower / step); index * step <= range.upper && marks.size() <= 2 * count;
         ++index)
        marks.append(index * step);
    return marks;
}

void paintChart(QPainter& painter, const QRectF& rect, const ChartData& data)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(Font::caption2.font());
    Plot plot{rect.adjusted(1, 1, -1, data.xMarks.isEmpty() ? -1 : -14), data};
    // Before anything that uses plot.x(), since the axis moves the left edge.
    if (data.yAxis)
        drawYAxis(painter, plot);
    for (const auto& [at, text] : data.xMarks) {
        const double half = painter.fontMetrics().horizontalAdvance(text) / 2.0;
        // Moves a label inwards when it would stick out at the side. Unlike std::clamp, this is
        // also defined when the text is wider than the chart.
        const double x = std::min(std::max(plot.x(at), rect.left() + half), rect.right() - half);
        drawLabel(painter, text, {x, rect.bottom(), 0, 0}, Qt::AlignHCenter | Qt::AlignBottom);
    }
    for (const ChartData::Series& series : data.series)
        drawSeries(painter, plot, series);
    for (const ChartData::Rule& rule : data.rules)
        drawRule(painter, plot, rule);
    painter.restore();
}

View Chart(Value<ChartData> data)
{
    return Canvas{[data](QPainter& painter, const QRectF& rect) { paintChart(painter, rect, data()); }};
}

} // namespace pelorin
