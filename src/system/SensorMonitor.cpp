/*
 * Takes samples on a timer and publishes them as properties. start() reads at once and then at an
 * interval that depends on what is on show; refresh() hands the blocking reads to a worker and
 * publishes once back on the main thread. The worker's job shares ownership of Hardware, which
 * holds what is kept between samples. In demo mode there is no Hardware, and a fixed sample is
 * published instead.
 */
#include "system/SensorMonitor.h"

#include "core/AppState.h"
#include "platform/PowerState.h"
#include "platform/WorkerPool.h"
#include "system/HIDTemperatures.h"
#include "system/SMC.h"

#include <numeric>

namespace pelorin {

// One round of readings, filled on the worker and handed over whole, so the properties are set on
// the main thread alone.
struct SensorMonitor::Sample {
    // The sample laptop's: a processor of two performance cores and eight efficiency cores, a drive, the firmware's
    // zone, the Wi-Fi card and one fan.
    static Sample demo()
    {
        using enum SensorReading::Group;
        Sample sample{.fans = {{0, 2310, 0, 6000}}, .fanCount = 1, .totalPower = 12.4};
        sample.sensors = {{"Package id 0", 51, cpu}, {"Core 0", 48, cpu}, {"Core 4", 50, cpu}};
        // Numbers the efficiency cores from 8 to 15.
        int core = 8;
        for (const double celsius : {45, 46, 45, 47, 44, 46, 45, 47})
            sample.sensors.append({"Core " + QString::number(core++), celsius, cpu});
        sample.sensors += {{"SSD", 37, storage}, {"Thermal zone", 45, other}, {"Wi-Fi", 41, other}};
        std::ranges::sort(sample.sensors, sensorOrder);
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
        // Done at the first read and not in the constructor, so that the slow search happens on
        // the worker. The flag is set whatever the outcome, so a machine without a controller is
        // not searched again.
        if (!std::exchange(m_hasLookedForController, true))
            openController();

        // Temperatures do not need the controller, so they are reported even where there is none.
        Sample sample{.sensors = m_hid.read(uptime), .fanCount = m_fanCount};
        std::ranges::sort(sample.sensors, sensorOrder);
        if (!m_smc)
            return sample;
        for (const FanReading& fan : m_fanLimits) {
            // A fan that gives no speed is missing from this sample, though fanCount still
            // includes it.
            if (const auto rpm = readFan(fan.id, "Ac"))
                sample.fans.append({fan.id, *rpm, fan.min, fan.max, fan.label});
        }
        // Without a value the first comparison fails, and the power stays absent.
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
        // An absent count fails the comparison with 0 and stays absent, which differs from a
        // machine that reports 0 fans.
        if (const auto count = m_smc->read("FNum"); count >= 0 && count <= 255)
            m_fanCount = int(*count);
        const QStringList labels = fanLabels(m_root);
        // Limits and labels are read once and kept, which leaves one controller call for each
        // fan's speed in a sample. A missing minimum becomes 0, a missing maximum 6000.
        for (int id = 0; id < m_fanCount.value_or(0); ++id) {
            m_fanLimits.append(
                {id, 0, readFan(id, "Mn").value_or(0), readFan(id, "Mx").value_or(6000), labels.value(id)});
        }
    }

    // Builds the key from the fan's number: 0 and "Ac" give "F0Ac".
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
    // Made at the first call and not destroyed at exit, so references to it stay valid until the
    // program ends.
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
    // With the screens asleep the status item no longer counts, and the interval is 5 or 30
    // seconds. Low power mode doubles the result, so 2 becomes 4.
    const bool isInMenuBar = !AdaptiveTimer::screensAsleep() && hasStatusItem(StatusItemKind::sensors);
    const double interval = isInMenuBar ? 2 : isAppWindowVisible() ? 5 : 30;
    return PowerState::shared().isLowPowerMode ? interval * 2 : interval;
}

Task<> SensorMonitor::refresh()
{
    if (!m_hardware)
        co_return publish(Sample::demo());
    // The timer may call again while a read is under way. Turning that call away keeps Hardware,
    // which has no lock, to one thread at a time.
    if (std::exchange(m_isReading, true))
        co_return;

    const RunToken token = m_run.token();
    // The job captures the pointer and the uptime by value and not the monitor, which it may
    // outlive. The clock is read here, before the job is posted.
    const Sample sample = co_await WorkerPool::shared().run(
        [hardware = m_hardware, uptime = m_clock.uptime()] { return hardware->read(uptime); });
    // Tested before any member is touched, the flag included.
    if (token.isStale())
        co_return;
    m_isReading = false;
    publish(sample);
}

void SensorMonitor::publish(const Sample& sample)
{
    available = !sample.sensors.isEmpty();
    // Once true this stays true, while available follows the latest sample: an empty reading after
    // a good one gives false there and true here.
    hasFoundSensors = hasFoundSensors.value().value_or(false) || available;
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
    // The sum starts from a double, the list's element type, so fractions are kept. The demo's
    // eleven values add up to 514, which gives about 46.7.
    return std::reduce(values.begin(), values.end()) / double(values.size());
}

std::optional<double> SensorMonitor::cpuHottest() const
{
    const QList<double> values = cpuTemperatures();
    // The maximum of an empty list is undefined, so that case is answered first.
    return values.isEmpty() ? std::nullopt : std::optional(std::ranges::max(values));
}

} // namespace pelorin
