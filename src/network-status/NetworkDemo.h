#pragma once

#include "network-status/ConnRow.h"
#include "network-status/NetService.h"
#include "network-status/ProcessTraffic.h"
#include "network-status/TrafficSample.h"
#include "network-status/WiFiDetails.h"
#include "platform/NetworkLinks.h"

// What the network status engine shows in demo mode.
namespace pelorin {

TrafficSample demoTrafficSample(qint64 step);
InterfaceAddresses demoAddresses();
QList<NetService> demoServices();
// That of the sample Wi-Fi.
QString demoPrimaryInterface();
WiFiDetails demoWiFi();
QList<ProcessTraffic> demoProcesses();
QList<ConnRow> demoConnectionRows();

} // namespace pelorin
