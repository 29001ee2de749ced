#pragma once

#include "kit/View.h"

namespace pelorin {

// As View::visible(), but the content slides in from the top and fades, and what is below makes way for it.
View Reveal(Value<bool> isShown, View content);

} // namespace pelorin
