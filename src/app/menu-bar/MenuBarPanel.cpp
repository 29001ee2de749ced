/*
 * Builds the content of the network item's panel: a banner for monitors that are down, the address
 * header, the connection and interface sections, the busiest processes and a row of launchers. The
 * views are built once per call, while texts and visibility are given as functions that read the
 * monitors again, so the rates change without a new panel. The process monitor is held only while
 * the panel is shown. Actions that lead elsewhere share the caller's closePanel and run it before
 * their own step.
 */
#include "app/menu-bar/MenuBarPanel.h"

#include "app/menu-bar/AddressHeader.h"
#include "app/menu-bar/ConnectionSections.h"
#include "kit/Kit.h"
#include "kit/ProcessIcon.h"
#include "network-status/RateFormat.h"
#include "platform/DesktopApplications.h"
#include "system/views/PanelKit.h"

namespace pelorin {

namespace {

// Shared by the headings and the rates, so that each arrow stands over its numbers. Of the panel's
// 340, the padding takes 28, two of these columns 124 and the icon 16, which leaves a name at most
// 172, less the spacing.
constexpr int rateColumnWidth = 62;
constexpr int appIconSize = 26;

View downBanner(Value<QStringList> downMonitors, const Action& closePanel)
{
    // One name gives "NAS is down", three give "3 monitors are down". An empty list would give "0
    // monitors are down", but the banner is hidden then.
    const auto text = [downMonitors] {
        const QStringList names = downMonitors();
        return names.size() == 1 ? names[0] + " is down" : QString::number(names.size()) + " monitors are down";
    };
    const auto openInfraMonitor = [closePanel] {
        closePanel();
        Navigator::shared().pending = Navigator::Request{MacTool::monitor};
    };
    const View banner =
        Row{
            Symbol{"exclamationmark.octagon.fill", 14, Tint::red},
            Text{text, Font::headline}.lineLimit(1).fillWidth(),
            Symbol{"chevron.right", 11, Tint::secondary},
        }
            .padding(14, 10)
            .background(Tint::red.opacity(0.14))
            .onTap(openInfraMonitor, {Tint::red.opacity(0.08)})
            .help("Open Infra Monitor")
            .visible([downMonitors] { return !downMonitors().isEmpty(); });
    // What is down is the first thing that a panel opened by key tells.
    banner.widget()->setProperty(readingProperty, true);
    return banner;
}

View iconView(const QIcon& icon, int size)
{
    // The icon is captured by copy, because the canvas paints after this function has returned.
    return Canvas{[icon](QPainter& painter, const QRectF& rect) { icon.paint(&painter, rect.toRect()); }}.size(size,
                                                                                                               size);
}

// The row keeps the pid rather than a position in the list, since the order may change under it.
// The name is fixed when the row is built.
View processRow(const ProcessMonitor& processes, qint32 pid, const QString& name)
{
    const auto text = [&processes, pid](double ProcessTraffic::* direction) {
        const QList<ProcessTraffic>& top = processes.top.value();
        const auto row = std::ranges::find(top, pid, &ProcessTraffic::pid);
        // A process that has left the list reads as 0 until its row goes too.
        return formatRate(row == top.end() ? 0 : (*row).*direction, RateStyle::compact);
    };
    const auto rate = [text](double ProcessTraffic::* direction) {
        return Text{[text, direction] { return text(direction); }, Font::callout}
            .lineLimit(1)
            .textAlign(Align::trailing)
            .width(rateColumnWidth);
    };
    // The spoken sentence takes its rates from the same lookup as the columns, so the two agree.
    return Reading(
        Row{
            iconView(processIcon(pid, name), 16),
            Text{name, Font::callout}.lineLimit(1).fillWidth(),
            rate(&ProcessTraffic::up),
            rate(&ProcessTraffic::down),
        },
        [text, name] {
            return name + ", upload " + text(&ProcessTraffic::up) + ", download " + text(&ProcessTraffic::down);
        });
}

View processesSection(const ProcessMonitor& processes)
{
    using Identity = std::pair<qint32, QString>;
    // Rates are left out on purpose: the list stays equal while the same processes keep their
    // order, and new rates reach the rows through the lookup in processRow. The name is part of
    // the identity, so a pid reused by another program counts as a new row.
    const auto identities = [&processes] {
        QList<Identity> result;
        for (const ProcessTraffic& process : processes.top.value())
            result.append({process.pid, process.name});
        return result;
    };
    const auto heading = [](const char* symbol, const char* name) {
        return Symbol{symbol, 11, Tint::secondary}
            .height(13)
            .accessibilityLabel(name, QAccessible::ColumnHeader)
            .aligned(Align::trailing)
            .width(rateColumnWidth);
    };
    // The order matters: unavailable data wins over the rest, and an empty list means idle only
    // after a first reading.
    const auto status = [&processes] {
        return !processes.isAvailable ? "Process data unavailable"
               : processes.hasRead    ? "No process is moving data"
                                      : "Measuring…";
    };
    return Column{
        Row{sectionTitle("PROCESSES"), heading("arrow.up", "Upload"), heading("arrow.down", "Download")}.align(
            Align::top),
        Reading(Text{status, Font::callout, Tint::secondary}, status).visible([&] {
            return processes.top.value().isEmpty();
        }),
        ForEach{identities,
                [&](const Identity& process) { return processRow(processes, process.first, process.second); }}
            .spacing(5)
            .align(Align::fill),
    }
        .spacing(5)
        .align(Align::fill)
        .padding(14);
}

// The icon has no text of its own, so the title serves as both tooltip and accessible name.
View footerButton(const View& icon, const QString& title, Action action)
{
    return icon.padding(4).onTap(std::move(action), {Tint::quaternary, 9}).help(title).accessibilityLabel(title);
}

// The symbol's tile stands in where the icon theme has no picture of the program. The button is called as the
// program's desktop entry calls it; without one, by what such a program does.
View appLauncher(DesktopTarget target, const QString& kind, const QString& symbol, Tint tint, const Action& closePanel)
{
    // Looked up once, as the panel is built; a program installed meanwhile appears in the next
    // panel.
    const auto application = DesktopApplications::find(target);
    const QString title = application ? application->name : kind;
    const QIcon icon = application ? QIcon::fromTheme(application->iconName) : QIcon();
    // The tile is 24 wide with 1 of padding on each side, which makes the same 26 as a theme icon.
    // Gray marks a program that was not found, as opposed to one without a picture.
    const View picture = icon.isNull() ? IconTile(symbol, application ? tint : Tint::gray, appIconSize - 2).padding(1)
                                       : iconView(icon, appIconSize);
    const auto launch = [closePanel, target] {
        closePanel();
        DesktopApplications::open(target);
    };
    return footerButton(picture, title, launch).enabled(application.has_value());
}

View footerRow(const Action& openMainWindow, const Action& closePanel)
{
    using enum DesktopTarget;
    return Row{
        footerButton(AppIcon(appIconSize), "Pelorin", openMainWindow),
        Spacer{},
        appLauncher(activityMonitor, "System Monitor", "waveform.path.ecg", Tint::green, closePanel),
        Spacer{},
        appLauncher(console, "Log Viewer", "text.alignleft", Tint::orange, closePanel),
        Spacer{},
        appLauncher(terminal, "Terminal", "terminal", Tint::fixed(0xFF3A3F4B), closePanel),
        Spacer{},
        appLauncher(networkSettings, "Network Settings", "gearshape.fill", Tint::blue, closePanel),
    }
        .padding(14, 6);
}

} // namespace

View MenuBarPanel(const StatusSources& sources, const Action& closePanel)
{
    NetworkMonitor& monitor = sources.network;
    ProcessMonitor& processes = sources.processes;
    const auto openMainWindow = [closePanel] {
        closePanel();
        // A count differs after every request, where a flag that was already set would not change.
        Navigator::shared().showMainCount = Navigator::shared().showMainCount + 1;
    };
    // Capturing by reference works here because both names are themselves references to the
    // monitors. An object local to this function would be gone by the time this runs.
    const auto appear = [&] {
        monitor.refreshTopology();
        processes.acquire();
    };
    const View content =
        Column{
            downBanner(sources.downMonitors, closePanel),
            addressHeader(monitor, openMainWindow),
            Divider{},
            connectionSection(monitor),
            Divider{},
            interfacesSection(monitor),
            Divider{},
            processesSection(processes),
            Divider{},
            footerRow(openMainWindow, closePanel),
        }
            .spacing(0)
            .align(Align::fill);
    // The release balances the acquire in appear; keep them paired.
    return WhileShown(appear, [&] { processes.release(); }, content.width(340));
}

} // namespace pelorin
