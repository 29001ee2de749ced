/*
 * Paints check results as a small chart and puts the same list into words for screen readers.
 * Sparkline reads results and tint inside the paint callback, and its label passes the same
 * results to sparklineText. Painting settles the scale first, then draws the failure marks while
 * it gathers the points, and lays the curve over them last.
 */
#include "infra-monitor/views/Sparkline.h"

#include "kit/Canvas.h"
#include "kit/Chart.h"

namespace pelorin {

namespace {

void paintSparkline(QPainter& painter, const QRectF& frame, const QList<CheckResult>& results, Tint tint)
{
    constexpr double dotDiameter = 4.2;
    const QRectF plot = frame.adjusted(dotDiameter / 2, 0, -dotDiameter / 2, -dotDiameter / 2);
    // Up to sparklineSlots results keep one spacing, so 10 of them span 9/39 of the width; a
    // longer list is squeezed to fit.
    const double step = plot.width() / double(std::max<qsizetype>(results.size(), sparklineSlots) - 1);

    // An empty optional compares below any number, so a result without a time leaves the maximum
    // alone.
    std::optional<double> largest;
    for (const CheckResult& result : results)
        largest = std::max(largest, result.ms);
    // A largest time of 100 ms gives a top of 120, which puts the peak at 5/6 of the height. The
    // floor of 1 keeps the division below from meeting zero.
    const double top = std::max(1.0, 1.2 * largest.value_or(1));

    QList<QPointF> line;
    painter.setPen(QPen(Tint::red.color(), 2, Qt::SolidLine, Qt::FlatCap));
    for (double x = plot.left(); const CheckResult& result : results) {
        if (result.ok && result.ms)
            line.append({x, plot.bottom() - plot.height() * std::max(0.0, *result.ms) / top});
        else
            painter.drawLine(QLineF(x, plot.bottom(), x, plot.bottom() - 0.35 * plot.height()));
        x += step;
    }
    if (line.isEmpty())
        return;
    painter.strokePath(smoothCurve(line), QPen(tint.color(), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // After a failure line.last() is an older point, so the dot is left out.
    if (results.last().ok && results.last().ms) {
        painter.setPen(QPen(tint.color(), dotDiameter, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoint(line.last());
    }
}

} // namespace

QString sparklineText(const QList<CheckResult>& results)
{
    if (results.isEmpty())
        return "No checks yet";
    const qsizetype failed = std::ranges::count(results, false, &CheckResult::ok);
    QList<double> times;
    for (const CheckResult& result : results) {
        if (result.ok && result.ms)
            times.append(*result.ms);
    }
    QString text = results.size() == 1 ? QString("Last check: ") : QString("Last %1 checks: ").arg(results.size());
    text += failed == 0                ? QString("all succeeded")
            : failed == results.size() ? QString("all failed")
                                       : QString("%1 failed").arg(failed);
    if (!times.isEmpty()) {
        // minmax needs at least one element, hence the check above.
        const auto [fastest, slowest] = std::ranges::minmax(times);
        text += qRound(fastest) == qRound(slowest) ? QString(", %1 ms").arg(qRound(fastest))
                                                   : QString(", %1 to %2 ms").arg(qRound(fastest)).arg(qRound(slowest));
    }
    return text;
}

View Sparkline(Value<QList<CheckResult>> results, Value<Tint> tint)
{
    return Canvas{[=](QPainter& painter, const QRectF& frame) { paintSparkline(painter, frame, results(), tint()); }}
        .accessibilityLabel([=] { return sparklineText(results()); }, QAccessible::Graphic);
}

} // namespace pelorin
