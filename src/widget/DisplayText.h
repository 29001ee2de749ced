#pragma once

#include "kit/View.h"

namespace pelorin {

// One line in a font outside the type scale. It is as wide as its text, and shrinks to a fraction of its size to fit.
View DisplayText(const QString& text, const QFont&, Tint, double smallestScale = 1);

QFont sevenSegmentFont(int size);

View glowing(View, Tint, double radius);

} // namespace pelorin
