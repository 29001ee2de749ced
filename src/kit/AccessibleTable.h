#pragma once

#include "kit/View.h"

namespace pelorin {

// Views laid out as a table, read by assistive technology as one: the views of the header name the columns, and the
// views of each row are its cells, so that a screen reader can move by row and column and say which column it is in.
View readAsTable(View, Value<QString> name);
View readAsHeader(View row);
View readAsRow(View row);

// The interface of a part of such a table, or null for any other widget.
QAccessibleInterface* accessibleTablePart(QWidget*, QAccessible::Role);

} // namespace pelorin
