#pragma once

#include "infra-monitor/InfraMonitor.h"
#include "kit/View.h"

namespace pelorin {

// Opens the monitor editor on what was just looked up, or says that it is already watched.
View AddToMonitorButton(MonitorKind, Value<QString> target, InfraMonitor& = InfraMonitor::shared());

} // namespace pelorin
