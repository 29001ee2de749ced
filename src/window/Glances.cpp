#include "window/Glances.h"

#include "core/Strings.h"
#include "infra-monitor/views/MonitorBoard.h"

namespace pelorin {

namespace {

QString percentText(double fraction)
{
    return QString::number(rounded(fraction * 100)) + '%';
}

QString memoryText(double bytes)
{
    return byteCountText(qint64(bytes), ByteCountStyle::memory);
}

QString fanText(const QList<FanReading>& fans)
{
    if (fans.isEmpty())
        return "CPU average";
    if (std::ranges::none_of(fans, [](const FanReading& fan) { return fan.rpm >= 100; }))
        return "CPU average · fans off";
    QStringList speeds;
    for (const FanReading& fan : fans)
        speeds.append(fixed(std::trunc(fan.rpm), 0));
    return "CPU · fans " + speeds.join(" / ") + " rpm";
}

} // namespace

Glance infraGlance(const InfraMonitor& infra)
{
    const QList<MonitorConfig> monitors = infra.monitors.value();
    if (monitors.isEmpty())
        return {"Set up", Tint::primary, "Watch your services"};
    MonitorTally tally;
    for (const MonitorConfig& monitor : monitors)
        tally.add(infra.states.status(monitor.id), std::nullopt);
    const qsizetype groups = infra.groups.value().size();
    const QString detail = QString("%1 of %2 up · %3 %4")
                               .arg(tally.up)
                               .arg(monitors.size())
                               .arg(groups)
                               .arg(groups == 1 ? "group" : "groups");
    const auto [value, tint] = tally.status();
    return {value, tint, detail};
}

Glance cpuGlance(const SystemMonitor& system)
{
    const QList<double> load = system.loadAverage;
    const QString cores = system.coresText();
    return {percentText(system.cpuTotal), Tint::primary,
            load.isEmpty() ? cores : "Load " + fixed(load.first(), 2) + " · " + cores};
}

Glance memoryGlance(const SystemMonitor& system)
{
    const auto [tint, verdict] = system.pressure >= 4   ? std::pair(Tint::red, "Critical")
                                 : system.pressure >= 2 ? std::pair(Tint::orange, "Warning")
                                                        : std::pair(Tint::primary, "Normal");
    return {percentText(system.memFraction()), tint,
            memoryText(system.memUsed) + " of " + memoryText(system.memTotal) + " · " + verdict};
}

Glance temperatureGlance(std::optional<double> cpuAverage, const QList<FanReading>& fans)
{
    const Tint tint = cpuAverage >= 90 ? Tint::red : cpuAverage >= 75 ? Tint::orange : Tint::primary;
    return {cpuAverage ? celsiusText(cpuAverage) : noValue, tint, fanText(fans)};
}

} // namespace pelorin
