#pragma once

#include "infra-monitor/InfraMonitor.h"
#include "kit/View.h"

namespace pelorin {

struct MonitorSummary {
    Tint dot;
    QString name;
    // Empty while there is only one group.
    QString group;
    // Shown in place of the figures while the monitor is down.
    std::optional<QString> failure;
    QString responseTime;
    QString uptime;

    bool operator==(const MonitorSummary&) const = default;
};

// The four monitors that most need a look: those that are down, then the slowest.
QList<MonitorSummary> monitorSummaries(const InfraMonitor&);

View InfraSummaryCard(const InfraMonitor&);

} // namespace pelorin
