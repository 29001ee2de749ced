#pragma once

#include "kit/View.h"

#include <QIcon>

namespace pelorin {

// resources/symbols.txt lists the names. An unknown one draws nothing and warns.
void paintSymbol(QPainter&, const QString& name, const QRectF&, Tint);
// A white symbol on a rounded square with a gradient of the tint.
void paintIconTile(QPainter&, const QString& name, const QRectF&, Tint);

QIcon symbolIcon(const QString& name, Tint = Tint::secondary);
QIcon applicationIcon();

// A square of the given size; a larger frame centres it.
struct Symbol : View {
    Symbol(Value<QString> name, double size = 14, Value<Tint> = Tint::primary);
};

View IconTile(Value<QString> symbol, Value<Tint>, int size = 22);
View AppIcon(int size);

} // namespace pelorin
