#pragma once

#include "core/Manual.h"

namespace pelorin {

// What "pelorin --help" prints and what its manual page says.
const Manual& pelorinManual();

// The usage of "pelorin action" on one line, for a mistyped one.
QString actionUsage();

} // namespace pelorin
