#pragma once

#include <QImage>

namespace pelorin {

// The picture of a status item, 22 points high: the caption's letters one above the other, then the value.
// Values up to the width of "88%" all give the same width, so that the menu bar stands still.
QImage statusValueImage(const QString& caption, const QString& value, const QColor& ink, double devicePixelRatio);

} // namespace pelorin
