#pragma once

#include "platform/ApplicationBus.h"

// What scripts can ask of Pelorin without a window. Each action gives a text or throws Error.
namespace pelorin {

// The actions as the running copy offers them on the session bus.
QList<ApplicationBus::Method> automationActions();

// Why the words after "pelorin action" name no action, or one with words that it does not take, for standard error;
// absent when they are sound.
std::optional<QString> actionRefusal(const QStringList& arguments);

// "pelorin action …", whose words actionRefusal() passed: performs it in the running copy, or else here. Prints the
// answer, or the error, shows it as a notification when asked to, and ends the process.
[[noreturn]] void runAction(const QStringList& arguments);

} // namespace pelorin
