/*
 * Declares the processor panel, which shows the shared monitor by default.
 */
#pragma once

#include "kit/View.h"
#include "system/SystemMonitor.h"

namespace pelorin {

View CPUPanel(SystemMonitor& = SystemMonitor::shared());

} // namespace pelorin
