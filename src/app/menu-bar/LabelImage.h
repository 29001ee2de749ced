#pragma once

#include "app/menu-bar/StatusLabel.h"

#include <QImage>

// The labels at full size, 22 points high. The scale is in pixels per point.
namespace pelorin {

inline constexpr int labelHeight = 22;
inline constexpr char networkSymbol[] = "dot.radiowaves.left.and.right";

bool menuBarIsDark();

QImage statusImage(const StatusLabel&, double scale);

// The width of the column of rates, which stays put while they change.
int labelWidth();
QImage labelImage(const QString& flag, const QString& upload, const QString& download, double scale);
// With the red dot that marks a service as down.
QImage badgedIconImage(const QImage&);
QImage networkStatusIcon(const QString& flag, double scale);

QImage blankImage(QSizeF points, double scale);
void paintDownDot(QPainter&, QPointF topLeft);

} // namespace pelorin
