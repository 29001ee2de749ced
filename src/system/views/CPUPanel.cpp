/*
 * Builds the processor panel from a load section, a history section and the busiest processes. The
 * texts and bars are functions that read the monitor's properties when they are evaluated, so the
 * monitor must outlive the view. Showing the panel registers it as a user of the process lists,
 * and hiding it takes that back.
 */
#include "system/views/CPUPanel.h"

#include "core/Strings.h"
#include "kit/Kit.h"
#include "system/views/PanelKit.h"

namespace pelorin {

namespace {

View LoadSection(const SystemMonitor& sys)
{
    const auto cores = [&] { return sys.coresText(); };
    const View headline = Reading(
        Row{
            Text{[&] { return percentText(sys.cpuTotal); }, panelFigureFont}.lineLimit(1).fillWidth(),
            PanelNote(cores),
        }
            .align(Align::baseline),
        [&, cores] { return "CPU load, " + percentText(sys.cpuTotal) + ", " + cores(); });
    // The bar stacks system, user and stolen time, and its unfilled rest is the idle share.
    // cpuTotal leaves stolen time out, so the idle row subtracts both: 0.3 total and 0.1 stolen
    // leave 60%.
    return Section{
        "CPU",
        headline,
        StackedBar({{sys.cpuSystem, Tint::red}, {sys.cpuUser, Tint::blue}, {sys.cpuStolen, Tint::gray}}),
        Legend(Tint::red, "System", [&] { return percentText(sys.cpuSystem); }),
        Legend(Tint::blue, "User", [&] { return percentText(sys.cpuUser); }),
        // Only a virtual machine loses time to its hypervisor; once it has, the row stays, so that the panel keeps its
        // height from one sample to the next.
        Legend(Tint::gray, "Stolen", [&] { return percentText(sys.cpuStolen); }).visible([&] {
            return sys.hasStolenTime.value();
        }),
        Legend(remainderTint(), "Idle", [&] { return percentText(1 - sys.cpuTotal - sys.cpuStolen); }),
    };
}

View HistorySection(const SystemMonitor& sys)
{
    // The capacity equals the length at which the monitor trims its history, so a full history
    // spans the whole width.
    const View graph = UsageGraph(sys.cpuHistory, SystemMonitor::historyLength, Tint::blue)
                           .accessibilityLabel("CPU history", QAccessible::Chart);
    const auto loadFigures = [&] {
        QStringList figures;
        for (const double load : sys.loadAverage.value())
            figures.append(fixed(load, 2));
        return figures;
    };
    // Captures the helper by value, because the row calls it after this function has returned. The
    // eye gets spaces between the figures, the spoken name gets commas.
    const auto loadText = [loadFigures] { return loadFigures().join("  "); };
    return Section{
        "HISTORY",
        graph.height(64).padding(6).glassCard(10),
        PanelRow("Load average", loadText, panelFont,
                 [loadFigures] { return "Load average, " + loadFigures().join(", "); })
            .visible([&] { return sys.loadAverage.value().size() == 3; }),
    };
}

} // namespace

View CPUPanel(SystemMonitor& sys)
{
    const View panel = SystemPanel({
        LoadSection(sys),
        HistorySection(sys),
        Section{"PROCESSES", ProcessRows(sys.topCPU, [](double percent) { return fixed(percent, 1) + '%'; })},
    });
    // Each opening is paired with one closing, which keeps the monitor's count of users right.
    return WhileShown([&] { sys.panelOpened(); }, [&] { sys.panelClosed(); }, panel);
}

} // namespace pelorin
