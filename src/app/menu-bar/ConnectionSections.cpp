/*
 * Builds the two panel sections about network connections: the primary one with its addresses,
 * signal and traffic, and a list of the remaining services. The views are laid out once and their
 * texts, symbols and visibility are functions that read the monitor, so they follow it without
 * being rebuilt; the address and service lists make their rows from such functions. Many rows
 * carry a spoken text beside the visible one, made from the same values so that the two agree. The
 * monitor is held by reference and has to outlive the views.
 */
#include "app/menu-bar/ConnectionSections.h"

#include "app/menu-bar/AddressHeader.h"
#include "kit/Kit.h"
#include "network-status/RateFormat.h"
#include "network-status/views/TrafficGraph.h"
#include "system/views/PanelKit.h"

namespace pelorin {

namespace {

View connectionRow(const NetworkMonitor& monitor)
{
    // Without a primary service there is no kind to take a symbol from, so the crossed-out network
    // symbol is used.
    const auto serviceSymbol = [&monitor] {
        const auto& service = monitor.primaryService.value();
        return service ? symbol(service->kind) : "network.slash";
    };
    // The name of the Wi-Fi network comes first, then the name of the service, and "No connection"
    // only if both are missing.
    const auto connectionTitle = [&monitor] {
        const auto& service = monitor.primaryService.value();
        return monitor.wifiSSID.value().value_or(service ? service->name : "No connection");
    };
    const auto status = [&monitor] { return monitor.isOnline ? "Connected" : "Offline"; };
    return Reading(
        Row{
            Symbol{serviceSymbol, 15, Tint::accent}.width(18),
            Text{connectionTitle, Font::headline}.lineLimit(1).fillWidth(),
            Text{status, Font::callout.medium(), [&] { return monitor.isOnline ? Tint::green : Tint::secondary; }}
                .lineLimit(1),
        },
        [=] { return "Connection, " + connectionTitle() + ", " + status(); });
}

// At -52 dBm and a rate of 866.7 this gives "-52 dBm · 866 Mbps": the rate is cut, not rounded up.
// An absent rate leaves out the separator too. An absent signal would read as 0 dBm, which
// addressList() keeps from view with hasSignal.
QString signalText(const NetworkMonitor& monitor, const QString& separator = " · ")
{
    const QString signal = QString("%1 dBm").arg(monitor.wifiRSSI.value().value_or(0));
    const auto rate = monitor.wifiTxRate.value();
    return rate ? signal + separator + fixed(std::trunc(*rate), 0) + " Mbps" : signal;
}

View addressList(const NetworkMonitor& monitor)
{
    // Joins both lists into one, IPv4 first, so a single ForEach can show them.
    const auto addresses = [&monitor] { return monitor.ipv4.value() + monitor.ipv6.value(); };
    const auto hasSignal = [&monitor] { return monitor.wifiRSSI.value().has_value(); };
    const auto row = [](const QString& address) {
        // A colon occurs in each written IPv6 address and in no plain IPv4 one, so it is enough to
        // tell them apart for the spoken text.
        const QString kind = address.contains(':') ? "IPv6 address, " : "IPv4 address, ";
        return CopyableReading(Text{address, Font::callout, Tint::secondary}.lineLimit(1, Qt::ElideMiddle), address,
                               kind + address);
    };
    // The list disappears only when there is neither an address nor a signal. With a signal but no
    // address yet, the signal line still shows.
    return Column{
        ForEach{addresses, row}.spacing(2),
        Reading(Text{[&] { return "Signal " + signalText(monitor); }, Font::caption, Tint::tertiary},
                [&] { return "Wi-Fi signal, " + signalText(monitor, ", "); })
            .visible(hasSignal),
    }
        .spacing(2)
        .padding(26, 0, 0, 0)
        .visible([=] { return !addresses().isEmpty() || hasSignal(); });
}

// The peak is taken as a property and not as a number, because the text and the spoken reading
// fetch it again whenever they are evaluated. It is captured by reference, so it has to belong to
// something that outlives the row, here the monitor.
View peakLegend(Tint color, const QString& label, const QString& name, const QProperty<double>& peak)
{
    const Font font = Font::caption.medium();
    const auto value = [&peak] { return formatRate(peak, RateStyle::compact); };
    return Reading(
        Row{
            View(new Box).size(9, 9).background(color.opacity(0.85), 2),
            Text{label, font, Tint::secondary}.lineLimit(1),
            Text{value, font}.lineLimit(1),
        }
            .spacing(5),
        [=] { return name + ", " + value(); });
}

// The colours of the two legends, red for upload and blue for download, are the only ones named
// here; the graph gets just the history, so a change of its colours has to be repeated in this
// place.
View trafficBox(const NetworkMonitor& monitor)
{
    constexpr Tint well{Tint::card.light, 0x2E000000};
    return Column{
        TrafficGraph(monitor.history).height(84).padding(1, 2, 1, 0),
        Row{peakLegend(Tint::red, "Peak ↑", "Peak upload", monitor.peakUp), Spacer{},
            peakLegend(Tint::blue, "Peak ↓", "Peak download", monitor.peakDown)}
            .padding(10, 6),
    }
        .spacing(0)
        .align(Align::fill)
        .background(Surface{well, 10, Tint::hairline})
        .padding(0, 4, 0, 0);
}

// The arrow says nothing to a screen reader, so the spoken text names the direction: "Upload" or
// "Download" followed by the same formatted rate.
View rateLabel(const QProperty<double>& rate, const QString& symbol, const QString& name)
{
    return Reading(Row{Text{[&rate] { return formatRate(rate); }, Font::headline}.lineLimit(1),
                       Symbol{symbol, 12, Tint::secondary}}
                       .spacing(4),
                   [&rate, name] { return name + ", " + formatRate(rate); });
}

// Works on a copy, so the monitor's own list stays whole. With Wi-Fi and Ethernet as services and
// Wi-Fi on the primary interface, only Ethernet is left.
QList<NetService> otherServices(const NetworkMonitor& monitor)
{
    QList<NetService> services = monitor.services;
    services.removeIf([&](const NetService& service) { return service.isPrimary(monitor.primaryInterface); });
    return services;
}

// Takes the service as it is at this moment, so its texts are plain strings. A change of state
// shows up through the list in interfacesSection(), which supplies the services again.
View serviceRow(const NetService& service)
{
    // The visible row tells the state by the colour of its dot alone. This text puts it into
    // words, for the dot and for the row as a whole.
    const QString state = service.connected ? "Connected" : "Not connected";
    return Reading(
        Row{
            Symbol{symbol(service.kind), 14, Tint::secondary}.width(18),
            Text{service.name, panelFont}.lineLimit(1).fillWidth(),
            Dot(service.connected ? Tint::green : Tint::secondary.opacity(0.35), 7)
                .accessibilityLabel(state, QAccessible::Indicator),
        },
        service.name + ", " + state);
}

} // namespace

View connectionSection(const NetworkMonitor& monitor)
{
    return Column{
        connectionRow(monitor),
        addressList(monitor),
        trafficBox(monitor),
        Row{rateLabel(monitor.upRate, "arrow.up", "Upload"), Spacer{},
            rateLabel(monitor.downRate, "arrow.down", "Download")},
    }
        .align(Align::fill)
        .padding(14);
}

// The note and the list ask the same function, so the note appears exactly when there are no rows.
View interfacesSection(const NetworkMonitor& monitor)
{
    return Column{
        sectionTitle("INTERFACES"),
        ReadingNote("No other interfaces").visible([&] { return otherServices(monitor).isEmpty(); }),
        ForEach{[&] { return otherServices(monitor); }, serviceRow}.spacing(4).align(Align::fill),
    }
        .spacing(4)
        .align(Align::fill)
        .padding(14);
}

} // namespace pelorin
