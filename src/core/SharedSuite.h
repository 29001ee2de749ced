#pragma once

#include "platform/Defaults.h"

namespace pelorin {

// The settings that Pelorin and its widget have in common.
Defaults& appGroupDefaults();

// Whether samplers and lookups serve sample data.
bool isDemoMode();

} // namespace pelorin
