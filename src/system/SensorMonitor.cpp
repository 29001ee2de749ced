#include "system/SensorMonitor.h"

#include "core/AppState.h"
#include "platform/PowerState.h"
#include "platform/WorkerPool.h"
#include "system/HIDTemperatures.h"
#include "system/SMC.h"

#include <numeric>

namespace pelorin {

struct SensorMonitor::Sample {
    static Sample demo()
    {
        using enum SensorReading::Group;
        Sample sample{.fans = {{0, 2310, 1200, 5800}, {1, 2490, 1200, 6200}}, .fanCount = 2, .totalPower = 12.4};
        for (const double celsius : {46, 48, 47, 51, 49, 45, 47, 50})
            sample.sensors.append({"CPU Die " + QString::number(sample.sensors.size() + 1), celsius, cpu});
        sample.sensors += {{"GPU", 44, gpu},
                           {"Battery", 31, battery},
                           {"SSD", 37, storage},
                           {"SoC Sensor 1", 42, other},
                           {"SoC Sensor 2", 40, other}};
        return sample;
    }

    QList<SensorReading> sensors;
    QList<FanReading> fans;
    std::optional<int> fanCount;
    std::optional<double> totalPower;
};

// Used on a worker, since some firmware takes a tenth of a second for one value.
class SensorMonitor::Hardware {
public:
    explicit Hardware(const QString& root) : m_root(root), m_hid(root) {}

    Sample read(double uptime)
    {
        if (!std::exchange(m_hasLookedForController, true))
            openController();

        Sample sample{.sensors = m_hid.read(uptime), .fanCount = m_fanCount};
        std::ranges::sort(sample.sensors, sensorOrder);
        if (!m_smc)
            return sample;
        for (const FanReading& fan : m_fanLimits) {
            if (const auto rpm = readFan(fan.id, "Ac"))
                sample.fans.append({fan.id, *rpm, fan.min, fan.max, fan.label});
        }
        if (const auto watts = m_smc->read("PSTR"); watts > 0 && watts < 1000)
            sample.totalPower = watts;
        return sample;
    }

private:
    void openController()
    {
        const auto connection = openSMCService(m_root);
        if (!connection)
            return;
        m_smc.emplace(*connection);
        if (const auto count = m_smc->read("FNum"); count >= 0 && count <= 255)
            m_fanCount = int(*count);
        const QStringList labels = fanLabels(m_root);
        for (int id = 0; id < m_fanCount.value_or(0); ++id) {
            m_fanLimits.append(
                {id, 0, readFan(id, "Mn").value_or(0), readFan(id, "Mx").value_or(6000), labels.value(id)});
        }
    }

    std::optional<double> readFan(int id, const char* value) { return m_smc->read('F' + QString::number(id) + value); }

    QString m_root;
    HIDTemperatures m_hid;
    bool m_hasLookedForController = false;
    std::optional<SMC> m_smc;
    std::optional<int> m_fanCount;
    QList<FanReading> m_fanLimits;
};

SensorMonitor::SensorMonitor(Clock& clock, const SampleSource& source)
    : m_clock(clock), m_hardware(source.isDemo ? nullptr : std::make_shared<Hardware>(source.root)), m_sampler(clock)
{
}

SensorMonitor& SensorMonitor::shared()
{
    static auto* monitor = new SensorMonitor(Clock::system(), SampleSource::standard());
    return *monitor;
}

void SensorMonitor::start()
{
    if (m_sampler.isRunning())
        return;
    refresh();
    m_sampler.start(samplerInterval, [this] { refresh(); });
}

double SensorMonitor::samplerInterval()
{
    const bool isInMenuBar = !AdaptiveTimer::screensAsleep() && hasStatusItem(StatusItemKind::sensors);
    const double interval = isInMenuBar ? 2 : isAppWindowVisible() ? 5 : 30;
    return PowerState::shared().isLowPowerMode ? interval * 2 : interval;
}

Task<> SensorMonitor::refresh()
{
    if (!m_hardware)
        co_return publish(Sample::demo());
    if (std::exchange(m_isReading, true))
        co_return;

    const RunToken token = m_run.token();
    const Sample sample = co_await WorkerPool::shared().run(
        [hardware = m_hardware, uptime = m_clock.uptime()] { return hardware->read(uptime); });
    if (token.isStale())
        co_return;
    m_isReading = false;
    publish(sample);
}

void SensorMonitor::publish(const Sample& sample)
{
    available = !sample.sensors.isEmpty();
    sensors = sample.sensors;
    fanCount = sample.fanCount;
    fans = sample.fans;
    totalPower = sample.totalPower;
}

QList<double> SensorMonitor::cpuTemperatures() const
{
    QList<double> values;
    for (const SensorReading& sensor : sensors.value()) {
        if (sensor.group == SensorReading::Group::cpu)
            values.append(sensor.celsius);
    }
    return values;
}

std::optional<double> SensorMonitor::cpuAverage() const
{
    const QList<double> values = cpuTemperatures();
    if (values.isEmpty())
        return std::nullopt;
    return std::reduce(values.begin(), values.end()) / double(values.size());
}

std::optional<double> SensorMonitor::cpuHottest() const
{
    const QList<double> values = cpuTemperatures();
    return values.isEmpty() ? std::nullopt : std::optional(std::ranges::max(values));
}

} // namespace pelorin
