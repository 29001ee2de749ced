#include "window/ConnectionCards.h"

#include "kit/FlagBadge.h"
#include "kit/Kit.h"
#include "kit/MapView.h"
#include "network-status/RateFormat.h"
#include "network-status/views/TrafficGraph.h"

namespace pelorin {

namespace {

View AddressDisplay(const IPDetails& details)
{
    const QString address = *details.query;
    const QString place = details.place();
    const View placeText = Text{place.isEmpty() ? "Unknown location" : place, Font::title3.medium()}.lineLimit(1);
    return Column{
        Text{address, Font{address.contains(':') ? 26.0 : 36.0}.semibold()}.shrinksTo(0.6).copyOnClick(address),
        Row{
            FlagBadge{details.flag(), 30},
            place.isEmpty() ? placeText : placeText.copyOnClick(place),
            details.proxy == true ? Badge("VPN / Proxy", Tint::white, Tint::accent, Font::caption.bold()) : View(),
        },
        Text{joinPresent({details.isp, details.as}, " · "), Font::body, Tint::secondary}.lineLimit(2),
    }
        .spacing(10);
}

View StatusLine(const NetworkMonitor& monitor)
{
    const auto status = [&monitor] {
        if (!monitor.isOnline)
            return "You're offline";
        return monitor.publicIPError ? "Couldn't reach the lookup service" : "Looking up…";
    };
    return Text{status, Font::title.bold()};
}

// A new address gets a new map; otherwise it stays as the user has moved it.
View LocationMap(const NetworkMonitor& monitor)
{
    const auto locatedAddress = [&monitor]() -> std::optional<QString> {
        const std::optional<IPDetails> details = monitor.publicIP;
        return details && details->lat && details->lon ? std::optional(details->query.value_or("")) : std::nullopt;
    };
    return Switch{locatedAddress, [&monitor](const std::optional<QString>& address) {
                      if (!address)
                          return View();
                      const IPDetails details = *monitor.publicIP.value();
                      const MapLook look{.span = 90'000, .cornerRadius = 10, .chip = "Approximate location"};
                      return MapView(MapCoordinate{*details.lat, *details.lon}, look).size(320, 150);
                  }};
}

QList<InfoRow> linkRows(const NetworkMonitor& monitor)
{
    const std::optional<NetService> service = monitor.primaryService;
    const std::optional<QString> ssid = monitor.wifiSSID;
    const std::optional<int> signal = monitor.wifiRSSI;
    return infoRows({
        {"Connection", ssid ? "Wi-Fi · " + *ssid : service.value_or(NetService()).name},
        {"Interface", monitor.primaryInterface.value()},
        {"Local IPv4", monitor.ipv4.value().join('\n')},
        {"Signal", signal ? QString::number(*signal) + " dBm" : QString()},
    });
}

View IPv6Row(const QStringList& addresses)
{
    if (addresses.isEmpty())
        return {};
    const QString more = addresses.size() > 1 ? QString(" (+%1)").arg(addresses.size() - 1) : QString();
    return Column{Divider{16}, KVRow("Local IPv6" + more, addresses.first(), {.singleLine = true})}.spacing(0);
}

// Without a way to the internet there is no connection to describe.
View NotConnectedNote()
{
    return Column{
        Text{"Not connected", Font::headline},
        Text{"No network link leads to the internet. Connect a cable or join a Wi-Fi network, and its connection, "
             "interface and local addresses appear here.",
             Font::callout, Tint::secondary},
    }
        .spacing(4)
        .padding(16, 4, 16, 12);
}

} // namespace

View PublicAddressCard(const NetworkMonitor& monitor)
{
    const auto display = [&monitor](const std::optional<IPDetails>& details) {
        return details && details->query ? AddressDisplay(*details) : StatusLine(monitor);
    };
    const auto menu = [&monitor] {
        return monitor.publicIP.value() ? IPCopyMenu(*monitor.publicIP.value()) : MenuItems();
    };
    const View texts =
        Column{
            Label("Your connection", "dot.radiowaves.left.and.right", Font::subheadline.semibold(), Tint::secondary),
            Switch{[&monitor] { return monitor.publicIP.value(); }, display},
        }
            .spacing(10)
            .fillWidth();
    return Row{texts, LocationMap(monitor)}.spacing(24).padding(20).glassCard().contextMenu(menu);
}

View LocalLinkCard(const NetworkMonitor& monitor)
{
    const auto kindSymbol = [&monitor] { return symbol(monitor.primaryService.value().value_or(NetService()).kind); };
    const auto isConnected = [&monitor] { return monitor.primaryInterface.value().has_value(); };
    return Card({"This Computer", kindSymbol, Tint::indigo},
                {Switch{isConnected, [&monitor](bool isConnected) -> View {
                            if (!isConnected)
                                return NotConnectedNote();
                            return Column{KVRows([&monitor] { return linkRows(monitor); }),
                                          Switch{[&monitor] { return monitor.ipv6.value(); }, IPv6Row}}
                                .spacing(0);
                        }}});
}

View TrafficCard(const NetworkMonitor& monitor)
{
    // The arrow gives the direction, so it is named for assistive technology.
    const auto rate = [](const QProperty<double>& value, const QString& direction, const QString& symbol, Tint tint) {
        const Font font = Font::callout.semibold();
        return Row{Symbol{symbol, font.size, tint}.accessibilityLabel(direction, QAccessible::Graphic),
                   Text{[&value] { return formatRate(value); }, font, tint}.lineLimit(1)}
            .spacing(6);
    };
    const View content =
        Column{
            TrafficGraph(monitor.history).height(84),
            Row{rate(monitor.upRate, "Upload", "arrow.up", Tint::red), Spacer{},
                rate(monitor.downRate, "Download", "arrow.down", Tint::blue)},
        }
            .padding(16, 0, 16, 8);
    return Card({"Traffic", "waveform.path.ecg", Tint::blue}, {Spacer{}, content});
}

} // namespace pelorin
