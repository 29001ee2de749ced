#pragma once

#include "kit/View.h"

#include <QPainter>

namespace pelorin {

// A painted view, repainted when an observed field that the painting read has changed. It takes the free width;
// give it a size, and an accessibility label when it says something.
struct Canvas : View {
    explicit Canvas(std::function<void(QPainter&, const QRectF&)> paint);
};

// A filled circle, such as a status light.
View Dot(Value<Tint>, int diameter = 8);

// A bar filled to a fraction from 0 to 1.
View ProgressBar(Value<double> fraction, Value<Tint> = Tint::accent, int height = 6);

// A bar for work of unknown length. It moves while it is shown.
View IndeterminateBar();

// Turns while it is shown.
View Spinner(int size = 16);

} // namespace pelorin
