#pragma once

#include "kit/View.h"

namespace pelorin {

// What a tile says.
struct Glance {
    QString value;
    Tint valueTint = Tint::primary;
    QString detail;
};

// A figure at a glance that opens the tool behind it. Designated initialisers make one; it converts to its view.
struct GlanceTile {
    QString title;
    QString symbol;
    Value<Tint> tint;
    Value<Glance> glance;
    // From 0 to 1, oldest first.
    Value<QList<double>> history;
    Action open;

    operator View() const;
};

} // namespace pelorin
