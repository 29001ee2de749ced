#pragma once

#include "platform/Defaults.h"

namespace pelorin {

// The settings that Pelorin and its widget have in common.
Defaults& appGroupDefaults();

// Why the program's own settings or the shared ones couldn't be read at its start, and where the files are kept; then
// what their saves found since. Observed.
QStringList settingsProblems();
// Calls back with each problem that the saves find after the start, once, for as long as the owner lives.
void onLaterSettingsProblem(QObject* owner, std::function<void(const QString&)> tell);

// Whether samplers and lookups serve sample data.
bool isDemoMode();

} // namespace pelorin
