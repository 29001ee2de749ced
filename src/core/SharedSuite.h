#pragma once

#include "platform/Defaults.h"

namespace pelorin {

// The settings that Pelorin and its widget have in common.
Defaults& appGroupDefaults();

// Why the program's own settings or the shared ones couldn't be read at its start, and where the files are kept.
QStringList settingsProblems();

// Whether samplers and lookups serve sample data.
bool isDemoMode();

} // namespace pelorin
