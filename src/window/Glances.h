#pragma once

#include "infra-monitor/InfraMonitor.h"
#include "system/SensorMonitor.h"
#include "system/SystemMonitor.h"
#include "window/GlanceTile.h"

// What the four tiles of the overview say.
namespace pelorin {

Glance infraGlance(const InfraMonitor&);
Glance cpuGlance(const SystemMonitor&);
Glance memoryGlance(const SystemMonitor&);
Glance temperatureGlance(std::optional<double> cpuAverage, const QList<FanReading>&);

} // namespace pelorin
