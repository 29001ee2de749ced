#pragma once

#include <QAccessible>

namespace pelorin {

void installAccessibility();

// Tells assistive technology what a painted widget is. Without an accessible name of its own it is named by the texts
// inside it.
void setAccessibleRole(QWidget*, QAccessible::Role);

// A tooltip that shows the text as it stands, markup included.
QString plainToolTip(const QString& text);

} // namespace pelorin
