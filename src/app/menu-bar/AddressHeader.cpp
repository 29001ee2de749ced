/*
 * Builds the top section of the menu bar panel, with the public address, its place, provider and
 * map. The whole record hangs on one value, the monitor's publicIP: when that changes, the rows
 * are built anew from the new details. Smaller texts, such as the status shown in place of an
 * address, read the monitor themselves. The views refer to the monitor, which therefore has to
 * outlive them.
 */
#include "app/menu-bar/AddressHeader.h"

#include "core/AppState.h"
#include "kit/FlagBadge.h"
#include "kit/Kit.h"
#include "kit/MapView.h"
#include "system/views/PanelKit.h"

namespace pelorin {

namespace {

View headerButton(const QString& symbol, const QString& name, const QString& help, Action action)
{
    return Symbol{symbol, 13, Tint::secondary}
        .size(20, 20)
        .onTap(std::move(action), {Tint::quaternary, 5})
        .help(help)
        .accessibilityLabel(name);
}

// Shows the address only if the details carry one; otherwise a status text stands in its place.
// The flag depends on the details alone, so it can appear beside a status.
View addressLine(const NetworkMonitor& monitor, const std::optional<IPDetails>& details)
{
    // Being offline comes before a failed lookup, so an error left from a lost connection reads
    // "Offline". "Looking up…" remains for being online without an error.
    const auto status = [&monitor] {
        return !monitor.isOnline ? "Offline" : monitor.publicIPError ? "Lookup failed · retrying" : "Looking up…";
    };
    return Row{
        details && details->query
            ? CopyableReading(Text{*details->query, Font{16}.semibold()}.shrinksTo(0.7, Qt::ElideMiddle),
                              *details->query, "Public IP, " + *details->query)
            : Reading(Text{status, Font::body, Tint::secondary},
                      [status] { return QString("Public IP, ") + status(); }),
        Spacer{},
        details ? FlagBadge{details->flag(), 32} : View(),
    };
}

View locationLine(const IPDetails& details)
{
    // Absent parts are left out together with their separator, so a missing city gives just the
    // country. The proxy value is optional, and comparing it with true treats an absent one as no
    // VPN.
    const QString place = joinPresent({details.city, details.country}, ", ");
    return Row{
        CopyableReading(Text{place, Font::callout, Tint::secondary}.lineLimit(1), details.place(),
                        "Location, " + place + (details.proxy == true ? ", through a VPN" : "")),
        Spacer{},
        details.proxy == true ? Badge("VPN", Tint::white, Tint::accent, Font::caption2.bold()) : View(),
    };
}

View locationMap(const IPDetails& details, const Action& openMainWindow)
{
    // Both coordinates are needed. If either is absent an empty view is returned, and no map is
    // drawn at a made-up point.
    if (!details.lat || !details.lon)
        return {};
    return StaticMap(MapCoordinate{*details.lat, *details.lon}, 120'000, 10)
        .height(96)
        .onTap(openMainWindow, {.radius = 10})
        .help("Open in Pelorin · right-click to copy coordinates")
        .padding(0, 6, 0, 0);
}

MenuItems headerMenu(NetworkMonitor& monitor)
{
    MenuItems items;
    // The copy entries and the divider exist only with details. Without them the menu is just
    // "Refresh", with no divider at its top.
    if (const auto& details = monitor.publicIP.value()) {
        items = IPCopyMenu(*details);
        items.push_back(MenuItem::divider());
    }
    items.push_back({"Refresh", [&monitor] { monitor.refreshPublicIP(); }, "arrow.clockwise"});
    return items;
}

} // namespace

View addressHeader(NetworkMonitor& monitor, const Action& openMainWindow)
{
    // Switch calls this for each new value of publicIP. The action is copied, since the reference
    // passed to addressHeader() may be gone by then, while the monitor is held by reference.
    const auto record = [&monitor, openMainWindow](const std::optional<IPDetails>& details) {
        Column rows{addressLine(monitor, details)};
        if (details) {
            rows.add(locationLine(*details));
            // Takes the isp, then the org if there is no isp, then an empty text. Only an absent
            // isp gives way to the org; an empty one is kept, and a screen reader hears "not
            // known".
            const QString provider = details->isp.value_or(details->org.value_or(""));
            rows.add(Reading(Text{provider, Font::callout, Tint::secondary}.lineLimit(1),
                             "Provider, " + (provider.isEmpty() ? "not known" : provider)));
            rows.add(locationMap(*details, openMainWindow));
        }
        return rows.spacing(5).align(Align::fill);
    };
    // The context menu is given as a function, so its entries are made from the details held when
    // it is asked for and not from those at the time the panel was built.
    return Column{
        Row{
            PanelHeader("PUBLIC IP"),
            headerButton("gearshape", "Pelorin Settings", "Pelorin Settings (Ctrl+,)",
                         [] { AppState::shared().openSettings(); }),
            headerButton("power", "Quit Pelorin", "Quit Pelorin", quitApplication),
        }
            .spacing(6),
        Switch{[&monitor] { return monitor.publicIP.value(); }, record},
    }
        .spacing(6)
        .align(Align::fill)
        .padding(14, 12, 14, 14)
        .contextMenu([&monitor] { return headerMenu(monitor); });
}

View sectionTitle(const QString& text)
{
    return PanelHeader(text).padding(0, 0, 0, 6);
}

} // namespace pelorin
