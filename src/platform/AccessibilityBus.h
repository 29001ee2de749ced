#pragma once

#include <QString>

namespace pelorin {

// Tells screen readers that an accessible object's state changed, for the states that Qt's bridge to the accessibility
// bus does not pass on, such as a tree row that opens or closes. The object is named by its QAccessible::Id. Nothing
// happens while no accessibility bus is connected.
void sendAccessibleStateChange(unsigned id, const QString& state, bool isOn);
// Qt 6.4's bridge sends the object itself as the new name, which a screen reader cannot read out.
void sendAccessibleNameChange(unsigned id, const QString& name);

} // namespace pelorin
