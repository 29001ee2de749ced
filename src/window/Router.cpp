#include "window/Router.h"

#include "diagnostics/views/PingView.h"
#include "diagnostics/views/PortScanView.h"
#include "diagnostics/views/SocketClientView.h"
#include "diagnostics/views/SpeedTestView.h"
#include "diagnostics/views/SubnetView.h"
#include "diagnostics/views/TracerouteView.h"
#include "infra-monitor/views/InfraMonitorView.h"
#include "lan/views/LanDevicesView.h"
#include "lookups/views/DNSLookupView.h"
#include "lookups/views/DomainView.h"
#include "lookups/views/IPLookupView.h"
#include "lookups/views/WhoisLookupView.h"
#include "network-status/NetworkMonitor.h"
#include "network-status/views/NetworkMonitorView.h"
#include "this-mac/views/AboutThisMacView.h"
#include "this-mac/views/MyLocationView.h"
#include "this-mac/views/SecurityCheckView.h"
#include "window/OverviewView.h"

namespace pelorin {

Page* makePage(MacTool tool, [[maybe_unused]] const std::optional<QString>& query)
{
    switch (tool) {
    case MacTool::overview: return new OverviewView;
    case MacTool::network: return new NetworkMonitorView;
    case MacTool::ip: return new IPLookupView(query);
    case MacTool::domain: return new DomainView(query);
    case MacTool::whois: return new WhoisLookupView(query);
    case MacTool::dns: return new DNSLookupView(query);
    case MacTool::lan: return new LanDevicesView;
    case MacTool::device: return new AboutThisMacView;
    case MacTool::location: return new MyLocationView;
    case MacTool::security: return new SecurityCheckView;
    case MacTool::ping: return new PingView(query);
    case MacTool::trace: return new TracerouteView(query);
    case MacTool::ports: return new PortScanView(query, NetworkMonitor::shared().ipv4);
    case MacTool::speed: return new SpeedTestView(query);
    case MacTool::subnet: return new SubnetView(query, NetworkMonitor::shared().ipv4);
    case MacTool::socket: return new SocketClientView;
    case MacTool::monitor: return new InfraMonitorView;
    }
    Q_UNREACHABLE();
}

} // namespace pelorin
