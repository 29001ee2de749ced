#pragma once

#include "kit/View.h"
#include "network-status/NetworkMonitor.h"

// The cards of the overview that show the network status engine.
namespace pelorin {

View PublicAddressCard(const NetworkMonitor&);
View LocalLinkCard(const NetworkMonitor&);
View TrafficCard(const NetworkMonitor&);

} // namespace pelorin
