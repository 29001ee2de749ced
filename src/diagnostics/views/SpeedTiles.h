#pragma once

#include "kit/View.h"

namespace pelorin {

struct SpeedHeading {
    QString title;
    QString symbol;
    Tint tint;
};

View SpeedResultTile(const SpeedHeading&, Value<std::optional<QString>> value, const QString& unit,
                     Value<QList<double>> samples, Value<bool> active);

// An empty secondary line or detail takes no room.
View SpeedInfoColumn(const SpeedHeading&, Value<QString> primary, Value<QString> secondary, Value<QString> detail,
                     Align);

} // namespace pelorin
