#pragma once

#include "core/Manual.h"

namespace pelorin {

// What "pelorin-widget --help" prints and what its manual page says.
const Manual& widgetManual();

} // namespace pelorin
