#pragma once

#include <QString>

namespace pelorin {

// Tells screen readers that an accessible object's state changed, for the states that Qt's bridge to the accessibility
// bus does not pass on, such as a tree row that opens or closes. The object is named by its QAccessible::Id. Nothing
// happens while no accessibility bus is connected.
void sendAccessibleStateChange(unsigned id, const QString& state, bool isOn);

} // namespace pelorin
