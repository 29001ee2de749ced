#pragma once

#include "kit/View.h"

namespace pelorin {

// A ring that is filled to a fraction, above its title and detail. An empty symbol is left out.
View MacMeter(const QString& title, Value<double> fraction, Value<QString> detail, Value<Tint>,
              Value<QString> symbol = QString());

} // namespace pelorin
