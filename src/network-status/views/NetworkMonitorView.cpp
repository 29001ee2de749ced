/*
 * Lays out the network page: live traffic on top, then a tab picker and the content of the chosen
 * tab. The choice lives in the setting tab, which the picker writes and isLinkTab reads for picker
 * and content alike. The views read the monitor through captured references, so it has to outlive
 * the page.
 */
#include "network-status/views/NetworkMonitorView.h"

#include "kit/Kit.h"
#include "network-status/RateFormat.h"
#include "network-status/views/LinkCards.h"
#include "network-status/views/ProcessConnectionsCard.h"
#include "network-status/views/TrafficGraph.h"

namespace pelorin {

namespace {

const Setting<QString> tab{"networkMonitorTab", "apps"};

// Any text other than "link" means the apps tab, so an unknown stored value still selects one.
bool isLinkTab()
{
    return tab.value() == "link";
}

// Of a fixed width, so that the graph beside it holds still.
View TrafficStat(const QString& title, const QProperty<double>& rate, Tint tint)
{
    // The lambda keeps a reference to rate, which must therefore be a lasting property and not a
    // temporary.
    return Column{
        Text{title, Font::caption, Tint::secondary}.lineLimit(1),
        Text{[&rate] { return formatRate(rate); }, Font::title3.semibold(), tint}.lineLimit(1).width(96),
    }
        .spacing(2);
}

View LiveTrafficCard(const NetworkMonitor& monitor)
{
    const auto title = [&monitor] {
        // The service's name comes first, then the bare interface name, and "No connection" when
        // both are absent.
        const std::optional<NetService> service = monitor.primaryService;
        return "Live Traffic · " +
               (service ? service->name : monitor.primaryInterface.value().value_or("No connection"));
    };
    // The 90 s in the labels is plain text and does not follow NetworkMonitor::historyCapacity.
    const View stats =
        Column{
            Row{TrafficStat("Upload", monitor.upRate, Tint::red),
                TrafficStat("Download", monitor.downRate, Tint::blue)},
            Row{TrafficStat("Peak ↑ (90 s)", monitor.peakUp, Tint::secondary),
                TrafficStat("Peak ↓ (90 s)", monitor.peakDown, Tint::secondary)},
        }
            .spacing(14);
    return Card({title, "waveform.path.ecg", Tint::blue},
                {Row{TrafficGraph(monitor.history).height(104), stats}.spacing(24).padding(16, 0, 16, 8)});
}

View TabPicker(const NetworkMonitor& monitor)
{
    // Tests the same property as the Wi-Fi card in LinkTab, so title and content agree.
    const auto linkTitle = [&monitor] { return monitor.wifi.value() ? "Wi-Fi & Interfaces" : "Interfaces"; };
    return Segmented({{"Apps & Connections", [] { return !isLinkTab(); }, [] { tab.setValue("apps"); }},
                      {linkTitle, isLinkTab, [] { tab.setValue("link"); }}})
        .accessibilityLabel("Show", QAccessible::Grouping)
        .aligned(Align::center);
}

View LinkTab(const NetworkMonitor& monitor)
{
    const View cards =
        Column{
            When{[&monitor] { return monitor.wifi.value().has_value(); }, [&monitor] { return WiFiCard(monitor); }},
            InterfacesCard(monitor),
        }
            .spacing(16);
    return Column{cards, Spacer{}}.spacing(0);
}

} // namespace

NetworkMonitorView::NetworkMonitorView(NetworkMonitor& monitor) : Page(MacTool::network)
{
    pageRefresh = {"Refresh Connection", [&monitor] { monitor.refreshPublicIP(); }};
    // The tabs are handed over as functions and not as ready views, which leaves building them to
    // When.
    const When tabContent{isLinkTab, [&monitor] { return LinkTab(monitor); },
                          [] { return View(new ProcessConnectionsCard); }};
    setBody(ToolPage(widePageWidth, {LiveTrafficCard(monitor), TabPicker(monitor), tabContent.fillHeight()}));
}

} // namespace pelorin
