#pragma once

#include "infra-monitor/InfraMonitor.h"
#include "kit/Page.h"
#include "network-status/NetworkMonitor.h"
#include "system/SensorMonitor.h"
#include "system/SystemMonitor.h"

namespace pelorin {

// The connection, the machine and the watched services on one page. It only reads: the models run from launch.
class OverviewView : public Page {
public:
    explicit OverviewView(NetworkMonitor& = NetworkMonitor::shared(), const InfraMonitor& = InfraMonitor::shared(),
                          const SystemMonitor& = SystemMonitor::shared(),
                          const SensorMonitor& = SensorMonitor::shared());

private:
    void search() const;

    QProperty<QString> m_quick;
};

} // namespace pelorin
