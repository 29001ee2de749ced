#pragma once

#include <QImage>

namespace pelorin {

// The picture of a status item, 22 points high: the caption in small capitals, then the value, on one baseline. The
// caption's letters are 8 points high or more, which a stack of three would not fit into the height. Values up to the
// width of "88%" all give the same width, so that the strip stands still.
QImage statusValueImage(const QString& caption, const QString& value, const QColor& ink, double devicePixelRatio);

} // namespace pelorin
