#pragma once

#include "platform/Run.h"
#include "platform/Task.h"

#include <QStringList>

// PackageKit on the system bus, the installer that software centres use. It asks the desktop's polkit agent for the
// administrator's password.
namespace pelorin::PackageKit {

// Whether the system has it, running or started on demand.
Task<bool> isAvailable();

// Installs the package files and waits for the transaction to end. Throws Error with PackageKit's reason.
Task<> installFiles(QStringList paths, RunToken);

} // namespace pelorin::PackageKit
