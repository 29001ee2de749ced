/*
 * Builds the view of a machine's temperatures, fans and power from a SensorMonitor. The entry
 * point puts four sections into one panel, and the sections hand closures to shared row builders,
 * so that figures are read from the monitor when a closure is called and not when the view is
 * built. The closures hold the monitor by reference, which means it has to outlive the view.
 * Sensors are found again by name and fans by id at each call, because the lists may have changed
 * since the row was made.
 */
#include "system/views/SensorsPanel.h"

#include "core/Strings.h"
#include "kit/Kit.h"
#include "system/views/PanelKit.h"

namespace pelorin {

namespace {

using Group = SensorReading::Group;

constexpr int barWidth = 64;

View TempBar(Value<double> value)
{
    // The scale runs from 20 to 110 degrees: 65 gives (65 - 20) / 90 = 0.5. The lower bound of
    // 0.02 keeps a sliver of bar in view for a cool or absent reading.
    const auto fraction = [value] { return std::clamp((value() - 20) / 90, 0.02, 1.0); };
    const auto color = [value] { return value() >= 95 ? Tint::red : value() >= 80 ? Tint::orange : Tint::cyan; };
    return StackedBar({{fraction, color}}).width(barWidth);
}

View GaugeRow(Value<QString> label, Value<QString> figure, View bar)
{
    return Reading(
        Row{
            Text{label, panelFont}.lineLimit(1).fillWidth(),
            Text{figure, panelFont}.lineLimit(1),
            bar,
        },
        readingName(label, figure));
}

View TemperatureRow(const QString& label, Value<double> celsius)
{
    return GaugeRow(label, [celsius] { return celsiusText(celsius()); }, TempBar(celsius));
}

Stack TemperatureRows(const SensorMonitor& mon, const QList<Group>& groups)
{
    const auto names = [&mon, groups] {
        QStringList listed;
        for (const SensorReading& sensor : mon.sensors.value()) {
            if (groups.contains(sensor.group))
                listed.append(sensor.name);
        }
        return listed;
    };
    const auto row = [&mon](const QString& name) {
        // Takes the first sensor of that name, or 0 once it has gone from the list.
        return TemperatureRow(name, [&mon, name] {
            const QList<SensorReading> sensors = mon.sensors;
            const auto sensor = std::ranges::find(sensors, name, &SensorReading::name);
            return sensor == sensors.end() ? 0 : sensor->celsius;
        });
    };
    return ForEach{names, row}.align(Align::fill);
}

View TemperatureSection(const SensorMonitor& mon)
{
    const auto average = [&] {
        const auto celsius = mon.cpuAverage();
        return celsius ? celsiusText(celsius) : "–";
    };
    // The second closure copies average, a local that ends with this function, while the view may
    // call it later.
    const View headline = Reading(
        Row{
            Text{average, panelFigureFont}.lineLimit(1),
            PanelNote("CPU average"),
            Spacer{},
        }
            .align(Align::baseline),
        [&, average] { return "CPU average, " + (mon.cpuAverage() ? average() : "no reading"); });
    const View hottest = TemperatureRow("CPU hottest", [&] { return mon.cpuHottest().value_or(0); });
    return Section{
        "TEMPERATURE",
        ReadingNote("Temperature sensors aren't available on this computer.").visible([&] { return !mon.available; }),
        headline.visible(mon.available),
        hottest.visible([&] { return mon.cpuHottest().has_value(); }),
        TemperatureRows(mon, {Group::gpu, Group::battery, Group::storage}).spacing(7),
    };
}

View FanRow(const SensorMonitor& mon, int id)
{
    // Returns a copy, since the list it searches is a local. A fan that has gone gives a default
    // reading, which the label and the bar below have to cope with.
    const auto fan = [&mon, id] {
        const QList<FanReading> fans = mon.fans;
        const auto found = std::ranges::find(fans, id, &FanReading::id);
        return found == fans.end() ? FanReading() : *found;
    };
    const auto label = [fan, id] { return fan().label.isEmpty() ? "Fan " + QString::number(id + 1) : fan().label; };
    // A fan without a known maximum gets an empty bar in place of a division by zero; 2400 of 4800
    // rpm fills half.
    const auto share = [fan] { return fan().max > 0 ? fan().rpm / fan().max : 0; };
    return GaugeRow(
        label, [fan] { return QString::number(qint64(fan().rpm)) + " rpm"; },
        StackedBar({{share, Tint::cyan}}).width(barWidth));
}

View FansSection(const SensorMonitor& mon)
{
    const auto ids = [&] {
        QList<int> listed;
        for (const FanReading& fan : mon.fans.value())
            listed.append(fan.id);
        return listed;
    };
    // Seen only while no fan is listed: an absent count, a count of 0 and fans still to be read
    // are three different cases.
    const auto note = [&] {
        const std::optional<int> count = mon.fanCount;
        return !count ? "Fan data unavailable" : count == 0 ? "No fans (passive cooling)" : "Reading…";
    };
    return Section{
        "FANS",
        ReadingNote(note).visible([&] { return mon.fans.value().isEmpty(); }),
        ForEach{ids, [&](int id) { return FanRow(mon, id); }}.spacing(7).align(Align::fill),
    };
}

View PowerSection(const SensorMonitor& mon)
{
    const auto watts = [&] { return fixed(mon.totalPower.value().value_or(0), 1) + " W"; };
    return Section{"POWER", PanelRow("Total system power", watts)}.visible(
        [&] { return mon.totalPower.value().has_value(); });
}

View AllSensorsSection(const SensorMonitor& mon)
{
    // Shared by the symbol, the tap, the label and the list, whose closures outlive this call; a
    // plain local would not.
    const auto showAll = std::make_shared<QProperty<bool>>(false);
    const View disclosure =
        Row{
            Symbol{[showAll] { return *showAll ? "chevron.down" : "chevron.right"; }, 10, Tint::secondary},
            PanelNote([&] { return QString::number(mon.sensors.value().size()) + " sensors"; }),
            Spacer{},
        }
            .spacing(6)
            .onTap([showAll] { *showAll = !*showAll; }, {.radius = 4})
            .accessibilityLabel([&, showAll] {
                const QString count = QString::number(mon.sensors.value().size()) + " sensors";
                return (*showAll ? "Hide " : "Show ") + count;
            });
    // Adds the cpu and other groups, which the temperature section sums up or leaves out.
    const auto list = [&] {
        Stack rows = TemperatureRows(mon, {Group::cpu, Group::gpu, Group::battery, Group::storage, Group::other});
        // Its rows take the focus, and the list scrolls to the one that has it.
        return ScrollView{rows.spacing(5).padding(0, 0, 6, 0), Qt::ScrollBarAlwaysOff}.fitContent(260);
    };
    return Section{"ALL SENSORS", disclosure, When{[showAll] { return showAll->value(); }, list}}.visible(
        [&] { return !mon.sensors.value().isEmpty(); });
}

} // namespace

View SensorsPanel(const SensorMonitor& mon)
{
    return SystemPanel({TemperatureSection(mon), FansSection(mon), PowerSection(mon), AllSensorsSection(mon)});
}

} // namespace pelorin
