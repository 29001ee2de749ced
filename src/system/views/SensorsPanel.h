/*
 * Declares the panel of sensor readings, by default for the shared monitor.
 */
#pragma once

#include "kit/View.h"
#include "system/SensorMonitor.h"

namespace pelorin {

View SensorsPanel(const SensorMonitor& = SensorMonitor::shared());

} // namespace pelorin
