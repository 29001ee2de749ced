#pragma once

#include <QAccessible>

class QAbstractItemView;

namespace pelorin {

// What assistive technology is told of a tree view: what Qt tells of it, except that a cell outside its rows and
// columns is answered with a missing cell. Qt answers such a cell with null, which its own bridge to the accessibility
// bus then asks for its extent and selection, and so crashes on a question that any client may ask.
QAccessibleInterface* accessibleTree(QAbstractItemView*);

} // namespace pelorin
