#pragma once

#include "platform/Task.h"

#include <QStringList>

namespace pelorin {

// Everything that the tool prints on either stream; empty when it cannot be started. No shell is involved.
Task<QString> runTool(QString path, QStringList arguments);

} // namespace pelorin
