#pragma once

#include "kit/View.h"
#include "network-status/NetworkMonitor.h"

namespace pelorin {

View WiFiCard(const NetworkMonitor&);
View InterfacesCard(const NetworkMonitor&);

// The primary service first, then the connected ones.
QList<NetService> interfaceOrder(QList<NetService>, const std::optional<QString>& primaryInterface);

Tint tint(const WiFiDetails::SignalQuality&);

} // namespace pelorin
