#pragma once

#include "kit/Stacks.h"

namespace pelorin {

// Rows on a card with hairlines between those that are shown, under an optional header and above an optional footer.
View FormSection(const QString& header, const Views& rows, View footer = {});

// A title with a control at the trailing edge.
View FormRow(Value<QString> title, View control);
View FormToggle(Value<QString> title, Binding<bool>);
View FormNote(Value<QString> text, Value<Tint> = Tint::secondary);

} // namespace pelorin
