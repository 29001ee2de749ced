#pragma once

#include <QAccessible>

class QLineEdit;

namespace pelorin {

// What assistive technology is told of a line edit: what Qt tells of one, except that the text's attributes form one
// run that covers the whole text. Qt answers each offset with an empty run, from which Orca joins a run that stops
// one short of the end and so leaves the last character unread.
QAccessibleInterface* accessibleField(QLineEdit*);

} // namespace pelorin
