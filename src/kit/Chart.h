#pragma once

#include "kit/View.h"

#include <QPainterPath>

namespace pelorin {

// The one line and area chart: sparklines, histories and charts with axes.
struct ChartData {
    struct Range {
        double lower = 0;
        double upper = 1;
    };
    struct Series {
        // By rising x.
        QList<QPointF> points;
        Tint tint = Tint::accent;
        double lineWidth = 2;
        // At the top of the gradient below the line; 0 for no area.
        double areaOpacity = 0.35;
        double dotDiameter = 0;
    };
    struct Rule {
        // A horizontal rule lies at a y value, a vertical one at an x value.
        Qt::Orientation orientation = Qt::Horizontal;
        double at = 0;
        Tint tint = Tint::secondary;
        double width = 1;
        bool isDashed = false;
        QString label;
    };

    Range x;
    Range y;
    QList<Series> series;
    QList<Rule> rules;
    // When present, the y axis is drawn with marks, grid lines and this unit.
    std::optional<QString> yAxis;
    QList<std::pair<double, QString>> xMarks;
};

// A smooth curve through the points that never swings beyond them.
QPainterPath smoothCurve(const QList<QPointF>& points);
// Round values from lower to upper, about that many.
QList<double> axisMarks(ChartData::Range, int count);

void paintChart(QPainter&, const QRectF&, const ChartData&);
View Chart(Value<ChartData>);

} // namespace pelorin
