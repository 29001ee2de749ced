/*
 * Keeps one table of tools and answers each lookup from it. A tool's enum value is its index in
 * the table, so its raw value, title, symbol and tint are read directly, while macTool() goes the
 * other way and searches by raw value.
 */
#include "kit/MacTool.h"

namespace pelorin {

namespace {

struct Entry {
    const char* rawValue;
    const char* title;
    const char* symbol;
    Tint tint;
};

// The entries must stand in the order of the enum, one for each value: MacTool::whois is 4, so
// catalogue[4] has to be WHOIS. Two entries swapped here would still compile, but exchange the
// titles, symbols and tints of their tools.
const Entry catalogue[] = {
    {"overview", "Overview", "house", brandBlue},
    {"network", "Network Monitor", "waveform.path.ecg", Tint::blue},
    {"ip", "IP Checker", "location.magnifyingglass", Tint::indigo},
    {"domain", "Domain Checker", "checkmark.shield", Tint::green},
    {"whois", "WHOIS", "doc.text.magnifyingglass", Tint::purple},
    {"dns", "DNS Lookup", "point.3.connected.trianglepath.dotted", Tint::teal.mixed(Tint::blue, 0.5)},
    {"lan", "LAN Devices", "wifi.router", Tint::cyan},
    {"device", "About This Computer", "laptopcomputer", Tint::gray},
    {"location", "My Location", "mappin.and.ellipse", Tint::orange},
    {"security", "Security Check", "lock.shield", Tint::red},
    {"ping", "Ping", "dot.radiowaves.right", Tint::pink},
    {"trace", "Traceroute", "point.topleft.down.to.point.bottomright.curvepath", Tint::brown},
    {"ports", "Port Scanner", "door.left.hand.open", Tint::red.mixed(Tint::purple, 0.45)},
    {"speed", "Speed Test", "gauge.with.needle", Tint::green.mixed(Tint::blue, 0.35)},
    {"subnet", "Subnet Calculator", "square.grid.3x3", Tint::mint.mixed(Tint::blue, 0.4)},
    {"socket", "TCP / UDP Client", "arrow.left.arrow.right", Tint::blue.mixed(Tint::purple, 0.5)},
    {"monitor", "Infra Monitor", "server.rack", Tint::indigo},
};

} // namespace

QList<MacTool> allTools()
{
    QList<MacTool> tools;
    // The length comes from the table, so a new entry joins the list, in table order, without a
    // change here.
    for (size_t index = 0; index < std::size(catalogue); ++index)
        tools.append(MacTool(index));
    return tools;
}

// The match is exact, case included: "dns" finds a tool, while "DNS" and the empty text give
// nullopt.
std::optional<MacTool> macTool(const QString& text)
{
    for (const MacTool tool : allTools()) {
        if (rawValue(tool) == text)
            return tool;
    }
    return std::nullopt;
}

QString rawValue(MacTool tool)
{
    return catalogue[int(tool)].rawValue;
}

QString title(MacTool tool)
{
    return catalogue[int(tool)].title;
}

QString symbol(MacTool tool)
{
    return catalogue[int(tool)].symbol;
}

Tint tint(MacTool tool)
{
    return catalogue[int(tool)].tint;
}

} // namespace pelorin
