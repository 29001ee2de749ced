#pragma once

#include "kit/Font.h"
#include "kit/View.h"

namespace pelorin {

// Plain text, never markup. It wraps unless it is given a line limit.
struct Text : View {
    Text(Value<QString> text, Value<Font> = Font::body, Value<Tint> = Tint::primary);

    // What does not fit in that many lines is cut with an ellipsis.
    Text& lineLimit(int lines, Qt::TextElideMode = Qt::ElideRight);
    // One line that shrinks to this fraction of its size before it is cut.
    Text& shrinksTo(double fraction, Qt::TextElideMode = Qt::ElideRight);
    Text& textAlign(Align);
};

// The last line that the limit allows takes the rest of its paragraph, and an ellipsis when more follow.
QStringList wrappedLines(const QString& text, const QFont&, int width, int lineLimit);

// A symbol and one line of text in the same colour.
View Label(Value<QString> text, Value<QString> symbol, Font = Font::body, Value<Tint> = Tint::primary);

// A short text on a capsule.
View Badge(Value<QString> text, Value<Tint> ink, Value<Tint> fill, Font = Font::caption.semibold(),
           int horizontalPadding = 8, int verticalPadding = 2);

} // namespace pelorin
