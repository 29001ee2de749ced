#pragma once

#include "kit/Font.h"
#include "kit/View.h"

namespace pelorin {

// Text in a monospaced font that can be selected and copied. It wraps by counting characters and shapes only
// the rows in sight, so it stays quick with hundreds of thousands of them. It takes the free width.
View SelectableText(Value<QString> text, Font, Tint);

} // namespace pelorin
