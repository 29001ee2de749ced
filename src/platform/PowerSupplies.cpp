/*
 * Works out charge, health and power draw from the kernel's power_supply folders. supplies() drops
 * the batteries of peripherals, batteryFolders() narrows the rest to batteries that are present,
 * and internalBattery() merges those into one. drain() takes such a list from its caller, so the
 * folders can be found once and read repeatedly. Nothing is kept between calls.
 */
#include "platform/PowerSupplies.h"

#include "platform/KernelFiles.h"

namespace pelorin::PowerSupplies {

using KernelFiles::number;
using KernelFiles::text;

namespace {

QStringList supplies(const QString& root)
{
    QStringList folders = KernelFiles::entries(root + "/sys/class/power_supply");
    folders.removeIf([](const QString& folder) { return text(folder + "/scope") == "Device"; });
    return folders;
}

// A battery counts either in watt-hours or in ampere-hours.
double capacity(const QString& folder, const QString& which)
{
    if (const auto energy = number(folder + "/energy_" + which))
        return double(*energy);
    // Amounts come out in microwatt-hours: a charge of 4,000,000 µAh at 11.4 V gives 45,600,000.
    // Without a stated voltage 1 V is assumed, which cancels out in the ratios for charge and
    // health.
    const double volts = double(number(folder + "/voltage_min_design").value_or(1'000'000)) / 1e6;
    return double(number(folder + "/charge_" + which).value_or(0)) * volts;
}

std::optional<double> chargePercent(const QString& folder)
{
    if (const auto percent = number(folder + "/capacity"))
        return double(*percent);
    const double full = capacity(folder, "full");
    return full > 0 ? std::optional(capacity(folder, "now") / full * 100) : std::nullopt;
}

std::optional<QString> health(const QString& folder)
{
    if (const QString stated = text(folder + "/health"); !stated.isEmpty() && stated != "Unknown")
        return stated;
    const double full = capacity(folder, "full");
    const double design = capacity(folder, "full_design");
    if (full <= 0 || design <= 0)
        return std::nullopt;
    return QString::number(qRound(full / design * 100)) + "% of its design capacity";
}

} // namespace

QStringList batteryFolders(const QString& root)
{
    QStringList folders = supplies(root);
    // A missing "present" yields no number, which differs from 0, so such a battery stays in.
    folders.removeIf(
        [](const QString& folder) { return text(folder + "/type") != "Battery" || number(folder + "/present") == 0; });
    return folders;
}

std::optional<InternalBattery> internalBattery(const QString& root)
{
    InternalBattery battery;
    double charge = 0;
    double size = 0;
    for (const QString& folder : batteryFolders(root)) {
        const auto percent = chargePercent(folder);
        if (!percent)
            continue;
        // Larger batteries weigh more: 50% of 40 Wh and 80% of 20 Wh make 60%. The floor of 1 lets
        // a battery of unknown size count and keeps the total above zero once one has been read.
        const double weight = std::max(capacity(folder, "full"), 1.0);
        charge += *percent * weight;
        size += weight;
        battery.isCharging |= text(folder + "/status") == "Charging";
        if (!battery.health)
            battery.health = health(folder);
    }
    if (size == 0)
        return std::nullopt;
    battery.currentCapacity = qRound(charge / size);
    // A charging battery implies an adapter even when no supply says that it is online.
    battery.isOnAdapter = battery.isCharging || std::ranges::any_of(supplies(root), [](const QString& folder) {
                              return text(folder + "/type") != "Battery" && number(folder + "/online") > 0;
                          });
    return battery;
}

std::optional<double> drain(const QStringList& batteryFolders)
{
    std::optional<double> watts;
    for (const QString& folder : batteryFolders) {
        if (text(folder + "/status") != "Discharging")
            continue;
        // Some drivers count what leaves the battery as negative.
        const auto micro = [&](const char* name) { return std::abs(double(number(folder + name).value_or(0))) / 1e6; };
        const double power = micro("/power_now");
        // Current times voltage stands in when the driver gives no power: 1.5 A at 12 V count as
        // 18 W.
        watts = watts.value_or(0) + (power > 0 ? power : micro("/current_now") * micro("/voltage_now"));
    }
    return watts;
}

} // namespace pelorin::PowerSupplies
