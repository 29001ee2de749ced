#pragma once

#include "platform/ApplicationBus.h"

// What scripts can ask of Pelorin without a window. Each action gives a text or throws Error.
namespace pelorin {

// The actions as the running copy offers them on the session bus.
QList<ApplicationBus::Method> automationActions();

// "pelorin action …": performs it in the running copy, or else here. Prints the answer, or the error, shows it as a
// notification when asked to, and ends the process. Throws Error for arguments that name no action.
[[noreturn]] void runAction(const QStringList& arguments);

} // namespace pelorin
