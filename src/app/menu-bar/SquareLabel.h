#pragma once

#include "app/menu-bar/StatusLabel.h"

#include <QImage>

// The labels for a tray's square slots. A tray does not tell its colour, so the texts bring a dark tile of their own.
namespace pelorin {

// Without the flag, which takes a slot of its own.
QImage squareImage(const StatusLabel&, double scale);
// Null without a flag.
QImage squareFlagImage(const QString& flag, double scale);

// "888K" for "888 KB/s".
QString shortRate(const QString& rate);

} // namespace pelorin
