#pragma once

#include "core/InfoRow.h"
#include "kit/Stacks.h"

namespace pelorin {

struct CardHeader {
    Value<QString> title;
    Value<QString> symbol;
    Value<Tint> tint = Tint::accent;
    View accessory;
    bool copyableTitle = false;
};

// It takes the free width. For cards of equal height, put them in a Row with Align::fill.
View Card(const CardHeader&, const Views& content);

struct ValueLook {
    bool mono = false;
    bool singleLine = false;
};

View KVRow(Value<QString> title, Value<QString> value, ValueLook = {});
// A row keeps its view while its title stays in its place.
View KVRows(Value<QList<InfoRow>> rows, ValueLook = {});

View Stat(Value<QString> title, Value<QString> value, Value<Tint> = Tint::primary);
View StatRow(const Views& stats);

View SidebarRow(const QString& title, const QString& symbol, Tint);

} // namespace pelorin
