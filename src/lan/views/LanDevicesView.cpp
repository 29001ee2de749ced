/*
 * Shows the devices and services of the local network, with menus to wake, copy, ping or scan
 * them. The constructor starts the scanner; from then on the page follows the scanner's
 * properties. content() reduces them to one of four states, and the Switch in the devices card
 * shows the view that devices() builds for it. The row menu and the saved devices in the toolbar
 * menu share one wake(), which is also handed to the sheet.
 */
#include "lan/views/LanDevicesView.h"

#include "infra-monitor/InfraMonitor.h"
#include "kit/Kit.h"
#include "kit/Table.h"
#include "lan/WakeOnLAN.h"
#include "lan/views/WakeSheet.h"
#include "network-status/NetworkMonitor.h"

namespace pelorin {

namespace {

constexpr int hintHeight = 220;

void wake(const QString& mac, const QString& name)
{
    // Only a signal that went out is remembered, so an address that cannot be parsed never gets
    // into the saved list.
    if (const auto failure = WakeOnLAN::send(mac))
        return CopyToast::shared().show(*failure, "exclamationmark.triangle.fill");
    WakeOnLAN::remember(mac, name);
    CopyToast::shared().show("Wake signal sent to " + name, "power");
}

TableRow hostRow(const LanHost& host, const QStringList& ownAddresses)
{
    // The leading address is the id of the row. hostMenu() receives such ids and finds the host by
    // them, so the two must stay the same.
    return {host.ip,
            {
                {.text = host.ip, .copiesOnClick = true},
                {.text = host.mac, .tint = Tint::secondary, .font = Font::body.monospaced(), .copiesOnClick = true},
                {host.interface, Tint::secondary},
                {noteText(host, ownAddresses), Tint::secondary},
            }};
}

QList<InfoRow> serviceRows(const MacLanScanner::Services& services)
{
    QList<InfoRow> rows;
    // The labels come from a set, so they are sorted and without duplicates: "File sharing · SSH ·
    // Web".
    for (const auto& [name, labels] : services.asKeyValueRange())
        rows.append({name, QStringList(labels.begin(), labels.end()).join(" · ")});
    return rows;
}

} // namespace

// The sample's devices are those of the sample's network.
LanDevicesView::LanDevicesView()
    : LanDevicesView(isDemoMode() ? NetworkMonitor::shared().ipv4 : NetworkMonitor::shared().ownIPv4)
{
}

LanDevicesView::LanDevicesView(Value<QStringList> ownAddresses)
    : Page(MacTool::lan), m_ownAddresses(std::move(ownAddresses))
{
    // Started before the cards are built, so that the page opens as scanning and not with the hint
    // that nobody answered.
    m_scanner.start();
    // Must be set before the body, because the hints made in devices() take their action from it.
    pageRefresh = {"Scan Network Again", [this] { m_scanner.start(); }};
    // Passed as a function and not as a finished list, so that the saved devices can be read anew
    // for a later menu.
    const MenuSource wakeItems = [this] { return wakeMenu(); };
    setToolbar({MenuButton("Wake on LAN", "power", wakeItems, {.trailingSymbol = ""})
                    .help("Wake a sleeping computer on this network (Wake-on-LAN)")});
    setBody(ToolPage(widePageWidth, {devicesCard(), servicesCard()}));
}

LanDevicesView::Content LanDevicesView::content() const
{
    // Devices come first, so those already found stay on the page during a new scan or when the
    // network is lost. A missing network in turn goes before scanning, as there is no subnet to
    // sweep.
    if (!m_scanner.hosts.value().isEmpty())
        return Content::hosts;
    if (m_ownAddresses().isEmpty())
        return Content::noNetwork;
    return m_scanner.isScanning ? Content::scanning : Content::noAnswers;
}

QString LanDevicesView::networkName() const
{
    return m_scanner.subnet.value().value_or("your network");
}

View LanDevicesView::devicesCard()
{
    const auto title = [this] {
        const qsizetype count = m_scanner.hosts.value().size();
        return "Devices on " + networkName() + (count > 0 ? QString(" (%1)").arg(count) : QString());
    };
    return Card({title, "wifi.router", Tint::cyan},
                {Switch{[this] { return content(); }, [this](Content shown) { return devices(shown); }}});
}

View LanDevicesView::devices(Content shown)
{
    const auto hint = [this](const QString& symbol, const QString& title, const QString& message) -> View {
        return EmptyHint{symbol, title, message, {}, {}, "Scan Again", pageRefresh->action, hintHeight};
    };
    switch (shown) {
    case Content::hosts: return hostTable();
    case Content::noNetwork:
        return hint("wifi.slash", "Not on a local network",
                    "Join Wi-Fi or plug in Ethernet to see the devices around you.");
    case Content::noAnswers:
        return hint("wifi.router", "No devices answered",
                    "Some devices stay quiet until they're used. Try again in a moment.");
    case Content::scanning:
        // Declared without braces, which works only in the last case: a case label after it would
        // jump past the initialisation and not compile.
        const Text label{[this] { return "Scanning " + networkName() + "…"; }, Font::body, Tint::secondary};
        return Overlay{Column{Spinner(28), label}.align(Align::center)}.fillWidth().minHeight(hintHeight);
    }
    Q_UNREACHABLE();
}

View LanDevicesView::hostTable()
{
    // Reads the hosts and the own addresses, so the note "This computer" can follow a change of
    // either.
    const auto rows = [this] {
        QList<TableRow> result;
        for (const LanHost& host : m_scanner.hosts.value())
            result.append(hostRow(host, m_ownAddresses()));
        return result;
    };
    Table table{{{"IP Address", 140}, {"MAC Address", 170}, {"Interface", 130}, {"Note"}}, rows};
    table.rowHeight(26).plain().multipleSelection().rowMenu([this](const QStringList& ids) { return hostMenu(ids); });
    // The 26 must match the row height above. Six devices give 26 * 6 + 34 = 190; sixteen give
    // 450; from seventeen on the height stays at 460.
    follow<int>(
        table.widget(), [this] { return std::min(26 * int(m_scanner.hosts.value().size()) + 34, 460); },
        [table](int height) { table.height(height); });
    // The name is given before the padding, which may put the table in an outer box and return
    // that one instead.
    return table.accessibilityLabel([this] { return "Devices on " + networkName(); }).padding(8, 0, 0, 0);
}

View LanDevicesView::servicesCard()
{
    const auto waitingText = [this] {
        return m_scanner.isScanning
                   ? "Listening for TVs, printers, speakers and smart-home devices…"
                   : "Nothing announced itself. TVs, printers, speakers and smart-home devices appear here.";
    };
    // The first name hides the whole waiting row. The spinner has a condition of its own, so after
    // a scan without names the text stays and explains the empty card.
    return Card({"Services (mDNS)", "dot.radiowaves.up.forward", Tint::indigo},
                {
                    Row{Spinner().visible(m_scanner.isScanning), Text{waitingText, Font::body, Tint::secondary}}
                        .padding(16)
                        .visible([this] { return m_scanner.services.value().isEmpty(); }),
                    KVRows([this] { return serviceRows(m_scanner.services); }),
                });
}

MenuItems LanDevicesView::hostMenu(const QStringList& selection) const
{
    const QList<LanHost>& hosts = m_scanner.hosts;
    // With several rows selected the menu acts on one host, the first in the order of the table
    // and not of the selection.
    const auto first = std::ranges::find_if(hosts, [&](const LanHost& host) { return selection.contains(host.ip); });
    // A new scan may have dropped the selected host, and then there is no menu.
    if (first == hosts.end())
        return {};
    // A copy for the actions to capture, since a scan can replace the list before one of them is
    // chosen.
    const LanHost host = *first;
    return {
        {"Wake (Wake-on-LAN)", [host] { wake(host.mac, host.name.value_or(host.ip)); }, "power"},
        MenuItem::divider(),
        {"Copy IP Address", [host] { copyWithToast(host.ip); }, "doc.on.doc"},
        {"Copy MAC Address", [host] { copyWithToast(host.mac); }, "doc.on.doc"},
        MenuItem::divider(),
        {"Ping", [host] { openTool(MacTool::ping, host.ip); }, "dot.radiowaves.right"},
        {"Scan Ports", [host] { openTool(MacTool::ports, host.ip); }, "door.left.hand.open"},
        {"Add to Infra Monitor…",
         [host] { InfraMonitor::shared().addToMonitor(MonitorKind::ping, host.ip, host.name.value_or("")); },
         "server.rack"},
    };
}

MenuItems LanDevicesView::wakeMenu()
{
    // Read once, so that the items, the dividers and the count below agree with each other.
    const QList<WakeOnLAN::Device> saved = WakeOnLAN::savedDevices();
    MenuItems items;
    for (const WakeOnLAN::Device& device : saved) {
        // A device saved without a name is named by its address, which is then shown once.
        const bool isUnnamed = WakeOnLAN::parseMAC(device.name) == WakeOnLAN::parseMAC(device.mac);
        items.push_back(
            {isUnnamed ? device.mac : device.name + "  " + device.mac, [device] { wake(device.mac, device.name); }});
    }
    if (!saved.isEmpty())
        items.push_back(MenuItem::divider());
    items.push_back({"Wake by MAC Address…", [this] { new WakeSheet(this, wake); }, "keyboard"});
    if (!saved.isEmpty())
        items.push_back({"Forget Saved Devices",
                         [this, count = saved.size()] {
                             // The count was captured when the menu was built, as nothing is left
                             // to count after this call.
                             WakeOnLAN::forgetSaved();
                             announce(this, count == 1 ? "Forgot the saved device."
                                                       : QString("Forgot %1 saved devices.").arg(count));
                         },
                         "trash"});
    return items;
}

} // namespace pelorin
