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

// An empty secondary line or detail takes no room. The flag, an emoji, leads the secondary line as a picture.
View SpeedInfoColumn(const SpeedHeading&, Value<QString> primary, Value<std::optional<QString>> flag,
                     Value<QString> secondary, Value<QString> detail, Align);

} // namespace pelorin
