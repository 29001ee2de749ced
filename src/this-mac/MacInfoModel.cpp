/*
 * Gathers the facts about this computer and turns them into the titles, meters and sections of a
 * page. A refresh has a worker read the facts into one Readings value, or takes a built-in sample
 * in demo mode, and publish then fills the properties from it. The screens and the power saver are
 * not part of the worker's reading: publish asks for them itself. Most facts are optional, and a
 * section left without rows is dropped.
 */
#include "this-mac/MacInfoModel.h"

#include "core/Json.h"
#include "core/Strings.h"
#include "platform/HostStatistics.h"
#include "platform/MachineFacts.h"
#include "platform/PowerState.h"
#include "platform/PowerSupplies.h"
#include "platform/ThermalSensor.h"
#include "platform/WorkerPool.h"

namespace pelorin {

namespace {

using Fact = std::optional<QString>;
using Meter = MacInfoModel::Meter;
using PowerSupplies::InternalBattery;

QString memoryText(double bytes)
{
    return byteCountText(qint64(bytes), ByteCountStyle::memory);
}

QString fileText(qint64 bytes)
{
    return byteCountText(bytes, ByteCountStyle::file);
}

// Only the type is tested, so an empty string still beats the fallback.
Fact firstOf(const QJsonValue& preferred, const Fact& fallback)
{
    return preferred.isString() ? preferred.toString() : fallback;
}

Fact uptimeText(std::optional<double> uptime)
{
    if (!uptime)
        return std::nullopt;
    // Fractions of a second and of a minute are cut off: 274,350 seconds give 3d 4h 12m.
    const auto seconds = qint64(*uptime);
    return QString("%1d %2h %3m").arg(seconds / 86400).arg(seconds % 86400 / 3600).arg(seconds % 3600 / 60);
}

// Threads are named where a core runs more than one.
Fact coresText(qsizetype processors, const MachineFacts& facts)
{
    if (processors == 0)
        return std::nullopt;
    const auto level = [&](const char* name, const char* kind) {
        const auto count = facts.sysctlInt(name);
        return count ? Fact(QString::number(*count) + ' ' + kind) : std::nullopt;
    };
    const QString split = joinPresent(
        {level("hw.perflevel0.physicalcpu", "performance"), level("hw.perflevel1.physicalcpu", "efficiency")}, " + ");
    // Without a physical count each processor is taken for a core, and the thread part disappears
    // because both numbers agree. With 10 cores, 2 and 8 by level, and 12 processors it reads "10
    // (2 performance + 8 efficiency) · 12 threads".
    const qint64 cores = facts.sysctlInt("hw.physicalcpu").value_or(processors);
    return QString::number(cores) + (split.isEmpty() ? "" : " (" + split + ')') +
           (cores == processors ? "" : " · " + QString::number(processors) + " threads");
}

QString graphicsText(const QByteArray& profile)
{
    QStringList names;
    for (const QJsonValue entry : QJsonDocument::fromJson(profile)["SPDisplaysDataType"].toArray()) {
        if (const Fact name = firstOf(entry["sppci_model"], jsonAs<QString>(entry["_name"])))
            names.append(*name);
    }
    return names.join('\n');
}

// The row is shown also where the state cannot be told.
QString thermalText(std::optional<ThermalState> state)
{
    // The state is the index, so the words must keep the order of ThermalState's values, from 0 to
    // 3.
    return state ? std::array{"Normal", "Fair", "Serious", "Critical"}[size_t(*state)] : noValue;
}

QList<InfoRow> screenRows(const QList<ScreenFacts>& screens)
{
    QList<InfoRow> rows;
    for (const ScreenFacts& screen : screens) {
        // Each side is rounded to a whole pixel: 1536 × 960 points at 1.25 give 1920 × 1200.
        const QSize pixels = screen.points * screen.scale;
        // A panel of 59.95 Hz is known to its owner as one of 60.
        const Fact rate = screen.refreshRate > 0 ? Fact(fixed(screen.refreshRate, 0) + " Hz") : std::nullopt;
        // An unnamed screen is numbered by its place among all rows: the second is Display 2 even
        // when the first has a name.
        rows.append({screen.name.isEmpty() ? "Display " + QString::number(rows.size() + 1) : screen.name,
                     joinPresent({QString("%1 × %2 px").arg(pixels.width()).arg(pixels.height()),
                                  "scale " + QString::number(qRound(screen.scale * 100)) + '%', rate},
                                 " · ")});
    }
    return rows;
}

std::optional<Meter> powerSourceInfo(const std::optional<InternalBattery>& battery)
{
    if (!battery)
        return std::nullopt;
    // A battery on the adapter may be charging or not, so charging has to be tested first.
    const char* detail = battery->isCharging ? "Charging" : battery->isOnAdapter ? "On power adapter" : "On battery";
    // The maximum counts as 1 at least, which keeps a battery that reports 0 from dividing by
    // zero.
    return Meter{double(battery->currentCapacity) / std::max(battery->maxCapacity, 1), detail, battery->isCharging};
}

QList<InfoRow> batteryRows(const std::optional<InternalBattery>& battery)
{
    if (!battery)
        return {};
    // Whole-number division cuts the percentage: 2 of 3 gives 66.
    const int percent = battery->currentCapacity * 100 / std::max(battery->maxCapacity, 1);
    return infoRows({
        {"Charge", QString::number(percent) + (battery->isCharging ? "% · charging" : "%")},
        {"Power source", battery->isOnAdapter ? "Power adapter" : "Battery"},
        {"Condition", battery->health},
    });
}

} // namespace

// Made on a worker.
struct MacInfoModel::Readings {
    // The laptop of -demo, which the sample readings of the other pages and panels describe as well.
    static Readings sample()
    {
        constexpr double gibibyte = 1 << 30;
        Readings sample;
        sample.systemName = "Debian GNU/Linux";
        sample.model = "Lenovo ThinkPad X1 Carbon Gen 10";
        sample.identifier = "21CBCTO1WW";
        sample.chip = "12th Gen Intel Core i7-1255U";
        // As the maker prints it on the label underneath.
        sample.serialNumber = "PF4XK2QM";
        sample.version = "Debian GNU/Linux 12 (bookworm)";
        sample.build = "Linux 6.1.0-18-amd64";
        sample.uptime = "3d 4h 12m";
        sample.computerName = "laptop";
        // Two performance cores of two threads each and eight efficiency cores of one.
        sample.cores = "10 (2 performance + 8 efficiency) · 12 threads";
        sample.graphics = "Intel Iris Xe Graphics";
        sample.thermal = thermalText(ThermalState::nominal);
        sample.memory = MemoryStatistics{.total = 16 * gibibyte, .available = 6.11 * gibibyte};
        // The file system keeps 5 percent for the administrator.
        sample.volume = MachineFacts::Volume{512'110'190'592, 201'400'000'000, 285'104'681'063};
        sample.battery = InternalBattery{84, 100, false, false, "92% of its design capacity"};
        sample.screens = {{"eDP-1", {1536, 960}, 1.25, 60}};
        return sample;
    }

    Readings() = default;

    // Takes the identifier and the chip from the hardware profile first, and from sysctl where the
    // profile has no string. A profile that is not valid JSON gives undefined values at each
    // lookup, so those facts fall back or stay absent and no check is needed here.
    explicit Readings(const QString& root)
    {
        const MachineFacts facts(root);
        const HostStatistics host(root);
        const QJsonValue hardware = QJsonDocument::fromJson(facts.hardwareProfile())["SPHardwareDataType"][0];
        model = jsonAs<QString>(hardware["machine_name"]);
        identifier = firstOf(hardware["machine_model"], facts.sysctlString("hw.model"));
        chip = firstOf(hardware["chip_type"], facts.sysctlString("machdep.cpu.brand_string"));
        serialNumber = jsonAs<QString>(hardware["serial_number"]);
        systemName = facts.systemName();
        version = facts.systemNameAndVersion();
        build = facts.sysctlString("kern.osversion");
        uptime = uptimeText(facts.uptime());
        computerName = facts.computerName();
        cores = coresText(host.processorTicks().size(), facts);
        graphics = graphicsText(facts.displaysProfile());
        thermal = thermalText(thermalState(root));
        memory = host.memory();
        volume = facts.startupVolume();
        battery = PowerSupplies::internalBattery(root);
    }

    QString systemName;
    Fact model, identifier, chip, serialNumber, version, build, uptime, computerName, cores, graphics, thermal;
    std::optional<MemoryStatistics> memory;
    std::optional<MachineFacts::Volume> volume;
    std::optional<InternalBattery> battery;
    // Set for the sample alone; the screens are otherwise asked on the main thread.
    std::optional<QList<ScreenFacts>> screens;
};

// Starting a run makes the token of an earlier one stale. The earlier refresh then ends without
// publishing, and leaves isLoading alone too, since the newer one still needs it true and clears
// it at its own end.
Task<> MacInfoModel::refresh()
{
    const RunToken token = m_run.start();
    isLoading = true;
    Readings readings = Readings::sample();
    // The root is copied into the closure, so the worker does not reach into the model.
    if (!m_sources.isDemo)
        readings = co_await WorkerPool::shared().run([root = m_sources.root] { return Readings(root); });
    if (token.isStale())
        co_return;
    publish(readings);
    isLoading = false;
}

void MacInfoModel::publish(const Readings& read)
{
    Fact memoryDetail, installedMemory;
    if (read.memory) {
        const double used = read.memory->total - read.memory->available;
        memoryDetail = memoryText(used) + " of " + memoryText(read.memory->total);
        installedMemory = memoryText(read.memory->total) + " memory";
        memory = Meter{std::clamp(used / read.memory->total, 0.0, 1.0), *memoryDetail};
    }

    QList<InfoRow> storageRows;
    if (read.volume && read.volume->total > 0) {
        // The names bind by position, so they must follow the order of Volume's members.
        const auto [total, available, used] = *read.volume;
        storageRows = {{"System disk", fileText(total)}, {"Available", fileText(available)}};
        // As df counts it: of what programs may fill, the part that is filled, in whole percent rounded up.
        const double usable = double(used) + double(available);
        // The sample has 285.1 GB used and 201.4 GB available: 285.1 / 486.5 is 58.6 percent,
        // which becomes 59 and a fraction of 0.59. The total of 512.1 GB is not the divisor, as it
        // includes space kept for the administrator.
        const double percent = usable > 0 ? std::ceil(double(used) * 100 / usable) : 0;
        storage = Meter{std::clamp(percent / 100, 0.0, 1.0), fileText(available) + " free of " + fileText(total)};
    }

    title = read.model.value_or("This Computer");
    subtitle = joinPresent({read.chip, installedMemory, read.version}, " · ");
    // Assigned also when absent, which clears the meter on a computer without a battery.
    battery = powerSourceInfo(read.battery);

    const QList<InfoRow> macRows = infoRows({
        {"Model", read.model},
        {"Identifier", read.identifier},
        {"Processor", read.chip},
        {"Serial number", read.serialNumber},
    });
    const QList<InfoRow> systemRows = infoRows({
        {"Version", read.version},
        {"Kernel", read.build},
        {"Uptime", read.uptime},
        {"Computer name", read.computerName},
    });
    const QList<InfoRow> performanceRows = infoRows({
        {"CPU cores", read.cores},
        {"Graphics", read.graphics},
        {"Memory", memoryDetail},
        {"Thermal state", read.thermal},
        {"Power saver", PowerState::shared().isLowPowerMode ? "On" : "Off"},
    });

    using Kind = MacInfoSection::Kind;
    // value_or evaluates its argument in any case, so the screens function is called for the
    // sample too and must be set. Its place here, outside the Readings constructor, keeps the call
    // off the worker.
    QList<MacInfoSection> all{
        {Kind::mac, "This Computer", macRows},
        {Kind::system, read.systemName, systemRows},
        {Kind::performance, "Performance", performanceRows},
        {Kind::storage, "Storage", storageRows},
        {Kind::displays, "Displays", screenRows(read.screens.value_or(m_sources.screens()))},
        {Kind::battery, "Battery", batteryRows(read.battery)},
    };
    all.removeIf([](const MacInfoSection& section) { return section.rows.isEmpty(); });
    // Assigned once the empty ones are gone, so that observers see no unfinished list.
    sections = all;
}

} // namespace pelorin
