#include "platform/ThermalSensor.h"

#include "platform/KernelFiles.h"
#include "platform/PowerSupplies.h"

namespace pelorin {

using KernelFiles::entries;
using KernelFiles::sibling;
using KernelFiles::text;

namespace {

const QString processor = "tdie";

struct Input {
    QString chip;
    QString label;
    QString path;
};

bool startsWithAny(const QString& name, std::initializer_list<const char*> prefixes)
{
    return std::ranges::any_of(prefixes,
                               [&](const char* prefix) { return name.startsWith(prefix, Qt::CaseInsensitive); });
}

bool isOnProcessor(const Input& input)
{
    return startsWithAny(input.chip, {"coretemp", "k10temp", "k8temp", "zenpower", "via_cputemp"});
}

// What the firmware or the mainboard says of the processor.
bool isNearProcessor(const Input& input)
{
    return startsWithAny(input.chip, {"x86_pkg_temp", "cpu", "tcpu", "soc_thermal"}) || input.label == "CPU";
}

// Asking a spinning disk for its temperature can keep it from ever resting.
bool isSpinningDisk(const QString& chipFolder)
{
    return KernelFiles::number(entries(chipFolder + "/device/block").value(0) + "/queue/rotational") == 1;
}

QList<Input> chipInputs(const QString& folder)
{
    const QString chip = text(folder + "/name");
    QList<Input> inputs;
    for (const QString& path : entries(folder, "temp*_input"))
        inputs.append({chip, text(sibling(path, "label")), path});

    // Where both exist, Tctl is Tdie with an offset for the fans.
    if (std::ranges::count(inputs, "Tdie", &Input::label) > 0)
        inputs.removeIf([](const Input& input) { return input.label == "Tctl"; });
    // The first value of a drive sums up the others.
    if (chip == "nvme")
        return inputs.mid(0, 1);
    return chip == "drivetemp" && isSpinningDisk(folder) ? QList<Input>() : inputs;
}

QList<Input> allInputs(const QString& root)
{
    // Power supplies and thermal zones may appear among the chips once more.
    const auto chipName = [](QString name) { return name.replace('-', '_'); };
    QStringList supplies;
    for (const QString& folder : entries(root + "/sys/class/power_supply"))
        supplies.append(chipName(folder.section('/', -1)));

    QList<Input> inputs;
    for (const QString& folder : entries(root + "/sys/class/hwmon"))
        inputs += chipInputs(folder);
    inputs.removeIf([&](const Input& input) { return supplies.contains(input.chip); });

    QList<Input> zones;
    for (const QString& folder : entries(root + "/sys/class/thermal", "thermal_zone*")) {
        const QString type = chipName(text(folder + "/type"));
        // INT3400 is a policy device that always says 20 degrees.
        if (std::ranges::count(inputs, type, &Input::chip) == 0 && !type.startsWith("INT3400"))
            zones.append({type, {}, folder + "/temp"});
    }
    return inputs + zones;
}

QString productName(const Input& input)
{
    if (startsWithAny(input.chip, {"amdgpu", "radeon", "nouveau", "i915", "gpu"}) || input.chip == "xe")
        return input.label.isEmpty() || input.label == "edge" ? "GPU" : "GPU " + input.label;
    if (startsWithAny(input.chip, {"nvme", "drivetemp"}))
        return "SSD";
    if (startsWithAny(input.chip, {"iwlwifi", "ath1", "mt7"}))
        return "Wi-Fi";
    if (startsWithAny(input.chip, {"jc42", "spd5118"}))
        return "Memory";
    if (input.chip.startsWith("pch_"))
        return "Chipset";
    if (input.chip == "acpitz")
        return "Thermal zone";
    return input.label.isEmpty() ? input.chip : input.label;
}

} // namespace

QList<ThermalSensor> ThermalSensor::all(const QString& root)
{
    const QList<Input> inputs = allInputs(root);
    const bool hasProcessorDriver = std::ranges::any_of(inputs, isOnProcessor);

    QList<ThermalSensor> sensors;
    QHash<QString, int> counts;
    for (const Input& input : inputs) {
        if (isOnProcessor(input) || (!hasProcessorDriver && isNearProcessor(input))) {
            sensors.append({processor, input.path, 1000, input.label});
        } else if (!isNearProcessor(input)) {
            // Every name with "SSD" in it stands for one and the same sensor, so further drives go by another.
            const QString name = productName(input);
            const int count = ++counts[name];
            const QString numbered = (name == "SSD" ? "Drive" : name) + ' ' + QString::number(count);
            sensors.append({count == 1 ? name : numbered, input.path});
        }
    }
    for (const QString& folder : PowerSupplies::batteryFolders(root)) {
        if (QFile::exists(folder + "/temp"))
            sensors.append({"Battery", folder + "/temp", 10});
    }
    return sensors;
}

std::optional<double> ThermalSensor::celsius() const
{
    const auto value = readUnlessAsleep(path);
    return value ? std::optional(double(*value) / unitsPerDegree) : std::nullopt;
}

std::optional<ThermalState> thermalState(const QString& root)
{
    using enum ThermalState;
    std::optional<ThermalState> worst;
    const auto consider = [&worst](ThermalState state) { worst = std::max(worst.value_or(state), state); };
    // A processor's own limit: the nearer, the hotter it counts.
    for (const Input& input : allInputs(root)) {
        if (!isOnProcessor(input))
            continue;
        const auto value = KernelFiles::number(input.path);
        if (const auto limit = KernelFiles::number(sibling(input.path, "crit")); value && limit > 0) {
            const qint64 degrees = (*limit - *value) / 1000;
            consider(degrees >= 15 ? nominal : degrees >= 8 ? fair : degrees >= 2 ? serious : critical);
        }
    }
    // A zone's trip points: at "passive" or "hot" the kernel slows the device down, at "critical" it shuts down.
    for (const QString& zone : entries(root + "/sys/class/thermal", "thermal_zone*")) {
        const auto temperature = KernelFiles::number(zone + "/temp");
        for (const QString& type : entries(zone, "trip_point_*_type")) {
            const QString kind = text(type);
            const auto trip = KernelFiles::number(sibling(type, "temp"));
            if (!temperature || !(trip > 0) || (kind != "passive" && kind != "hot" && kind != "critical"))
                continue;
            consider(*temperature < *trip ? nominal : kind == "critical" ? critical : serious);
        }
    }
    return worst;
}

std::optional<qint64> readUnlessAsleep(const QString& path)
{
    if (text(path.left(path.lastIndexOf('/')) + "/device/power/runtime_status") == "suspended")
        return std::nullopt;
    return KernelFiles::number(path);
}

} // namespace pelorin
