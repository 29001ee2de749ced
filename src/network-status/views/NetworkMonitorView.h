/*
 * Declares the network page, which shows the shared monitor unless given another.
 */
#pragma once

#include "kit/Page.h"
#include "network-status/NetworkMonitor.h"

namespace pelorin {

class NetworkMonitorView : public Page {
public:
    explicit NetworkMonitorView(NetworkMonitor& = NetworkMonitor::shared());
};

} // namespace pelorin
