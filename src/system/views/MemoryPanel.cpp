/*
 * Builds the memory panel: pressure, the division of memory, the largest processes, swap and
 * paging. As in the processor panel, figures are read from the monitor's properties on evaluation,
 * and showing the panel keeps the process lists fresh. The pressure section has two modes, chosen
 * by whether pressurePercent holds a value; its title, figure, bar and spoken name all have to
 * follow the same choice.
 */
#include "system/views/MemoryPanel.h"

#include "core/Strings.h"
#include "network-status/RateFormat.h"
#include "system/views/PanelKit.h"

namespace pelorin {

namespace {

QString byteText(double amount)
{
    return byteCountText(qint64(amount), ByteCountStyle::memory);
}

Value<QString> bytes(const QProperty<double>& amount)
{
    // Holds a reference to the property, not its value at this moment. The property must therefore
    // outlive the returned function, which the monitor's own members do for as long as the monitor
    // exists.
    return [&] { return byteText(amount); };
}

struct PressureLevel {
    QString word;
    Tint color;
};

PressureLevel pressureLevel(int pressure)
{
    // Compares with ranges, though the monitor publishes only 1, 2 and 4.
    if (pressure >= 4)
        return {"Critical", Tint::red};
    return pressure >= 2 ? PressureLevel{"Warning", Tint::orange} : PressureLevel{"Normal", Tint::green};
}

// Where the kernel counts no stalls, the level goes by the memory that is left, and says so.
QString pressureTitle(const SystemMonitor& sys)
{
    return (sys.pressurePercent.value() ? "Pressure · " : "Available memory · ") + pressureLevel(sys.pressure).word;
}

// The share that the title names: the time stalled, else the memory available.
double pressureFraction(const SystemMonitor& sys)
{
    // Without a stall figure and with 0.62 of the memory used, the result is 0.38. A full bar thus
    // means trouble in one mode and plenty of free memory in the other; the colour comes from the
    // level in both.
    return sys.pressurePercent.value().value_or(1 - sys.memFraction());
}

View PressureSection(const SystemMonitor& sys)
{
    // Passed on by value to the row below, since the row evaluates it after this function has
    // returned.
    const auto figure = [&] { return percentText(pressureFraction(sys)); };
    return Section{
        "PRESSURE",
        StackedBar({{[&] { return pressureFraction(sys); }, [&] { return pressureLevel(sys.pressure).color; }}}),
        PanelRow([&] { return pressureTitle(sys); }, figure, panelFont.semibold(),
                 [&sys, figure] {
                     const QString what = sys.pressurePercent.value() ? "Memory pressure, " : "Available memory, ";
                     return what + pressureLevel(sys.pressure).word + ", " + figure();
                 }),
        PanelRow("Used", [&] { return percentText(sys.memFraction()); }),
        PanelRow("App memory", bytes(sys.memApp)),
        PanelRow("Kernel", bytes(sys.memWired)),
        PanelRow("Compressed", bytes(sys.memCompressed)),
        PanelRow("Cached files", bytes(sys.memCached)),
    };
}

View DivisionSection(const SystemMonitor& sys)
{
    const auto share = [&sys](const QProperty<double>& amount, Tint color) {
        // The divisor is at least 1, so a total of 0, as when memory could not be read at the
        // start, does not divide by zero.
        return BarSegment{[&sys, &amount] { return amount / std::max(sys.memTotal.value(), 1.0); }, color};
    };
    return Section{
        "MEMORY",
        StackedBar(
            {share(sys.memWired, Tint::cyan), share(sys.memApp, Tint::red), share(sys.memCompressed, Tint::purple)}),
        Legend(Tint::cyan, "Kernel", bytes(sys.memWired)),
        Legend(Tint::red, "App", bytes(sys.memApp)),
        Legend(Tint::purple, "Compressed", bytes(sys.memCompressed)),
        Legend(remainderTint(), "Available", [&] { return byteText(sys.memAvailable()); }),
    };
}

View SwapSection(const SystemMonitor& sys)
{
    // A machine without swap has a total of 0. The bar is then empty and the note says "Not in
    // use", with no division.
    const auto share = [&] { return sys.swapTotal > 0 ? sys.swapUsed / sys.swapTotal : 0; };
    const auto text = [&] {
        return sys.swapTotal > 0 ? byteText(sys.swapUsed) + " of " + byteText(sys.swapTotal) : "Not in use";
    };
    return Section{"SWAP", StackedBar({{share, Tint::cyan}}),
                   Reading(PanelNote(text), [text] { return "Swap, " + text(); })};
}

View PagesSection(const SystemMonitor& sys)
{
    return Section{
        "PAGES",
        PanelRow("Page ins", [&] { return formatRate(sys.pageInsRate); }),
        PanelRow("Page outs", [&] { return formatRate(sys.pageOutsRate); }),
    };
}

} // namespace

View MemoryPanel(SystemMonitor& sys)
{
    const View panel = SystemPanel({
        PressureSection(sys),
        DivisionSection(sys),
        Section{"PROCESSES", ProcessRows(sys.topMemory, byteText)},
        SwapSection(sys),
        PagesSection(sys),
    });
    return WhileShown([&] { sys.panelOpened(); }, [&] { sys.panelClosed(); }, panel);
}

} // namespace pelorin
