#include "window/OverviewView.h"

#include "core/Endpoint.h"
#include "core/HostInput.h"
#include "kit/Kit.h"
#include "window/ConnectionCards.h"
#include "window/Glances.h"
#include "window/InfraSummary.h"

namespace pelorin {

namespace {

// As high as the tallest card, even when a card's content could grow.
View SideBySide(const Views& cards)
{
    const View row = Row{cards}.spacing(16).align(Align::fill);
    row.widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    return row;
}

View GlanceTiles(const InfraMonitor& infra, const SystemMonitor& system, const SensorMonitor& sensors)
{
    const auto openDevice = [] { openTool(MacTool::device); };
    return SideBySide({
        GlanceTile{"Infra Monitor",
                   "server.rack",
                   [&infra] { return infra.downCount() > 0 ? Tint::red : Tint::indigo; },
                   [&infra] { return infraGlance(infra); },
                   {},
                   [] { openTool(MacTool::monitor); }},
        GlanceTile{"CPU", "cpu", Tint::blue, [&system] { return cpuGlance(system); }, system.cpuHistory, openDevice},
        GlanceTile{"Memory", "memorychip", Tint::purple, [&system] { return memoryGlance(system); }, system.memHistory,
                   openDevice},
        GlanceTile{"Temperature",
                   "thermometer.medium",
                   Tint::orange,
                   [&sensors] { return temperatureGlance(sensors.cpuAverage(), sensors.fans); },
                   {},
                   openDevice},
    });
}

View QuickAction(const QString& title, MacTool tool, std::optional<QString> query = std::nullopt)
{
    const Surface ground{Tint::primary.opacity(0.05), 10};
    return Row{IconTile(symbol(tool), tint(tool)), Text{title}.lineLimit(1).fillWidth(),
               Symbol{"chevron.right", 11, Tint::tertiary}}
        .spacing(10)
        .padding(10, 5)
        .background(ground)
        .onTap([tool, query] { openTool(tool, query); }, ground);
}

View QuickActionsCard()
{
    const QString pinged = host(Endpoint::internetProbe);
    const QString traced = host(Endpoint::secondInternetProbe);
    const View actions =
        Column{
            QuickAction("Run Speed Test", MacTool::speed, "go"),
            QuickAction("Ping " + pinged, MacTool::ping, pinged),
            QuickAction("Trace route to " + traced, MacTool::trace, traced),
            QuickAction("Scan my network", MacTool::lan),
        }
            .spacing(6)
            .padding(12, 0, 12, 10);
    return Card({"Quick Actions", "bolt.fill", Tint::orange}, {actions}).width(300);
}

Task<> refreshConnection(NetworkMonitor* monitor)
{
    co_await monitor->refreshPublicIP();
    monitor->refreshTopology();
}

} // namespace

OverviewView::OverviewView(NetworkMonitor& monitor, const InfraMonitor& infra, const SystemMonitor& system,
                           const SensorMonitor& sensors)
    : Page(MacTool::overview)
{
    pageRefresh = {"Refresh Connection", [&monitor] { refreshConnection(&monitor); }};
    setToolbar({SearchField("Check a domain or IP", m_quick, [this] { search(); })});
    const Views sections{
        PublicAddressCard(monitor),
        GlanceTiles(infra, system, sensors),
        SideBySide({LocalLinkCard(monitor), TrafficCard(monitor)}),
        SideBySide({InfraSummaryCard(infra), QuickActionsCard()}),
    };
    setBody(ToolPage(standardPageWidth, sections));
}

void OverviewView::search() const
{
    if (const QString query = trimmedOfSpaces(m_quick); !query.isEmpty())
        openTool(isIPAddress(query) ? MacTool::ip : MacTool::domain, query);
}

} // namespace pelorin
