#pragma once

#include "core/AdaptiveTimer.h"
#include "system/SampleSource.h"
#include "system/SensorReading.h"

#include <QProperty>

namespace pelorin {

// Samples temperatures, fans and power for as long as the program runs.
class SensorMonitor {
public:
    SensorMonitor(Clock&, const SampleSource&);

    static SensorMonitor& shared();

    void start();
    // Does nothing while an earlier refresh still waits for the hardware.
    Task<> refresh();
    static double samplerInterval();

    std::optional<double> cpuAverage() const;
    std::optional<double> cpuHottest() const;

    QProperty<QList<SensorReading>> sensors;
    QProperty<QList<FanReading>> fans;
    // Absent when the machine does not tell.
    QProperty<std::optional<int>> fanCount;
    // In watts.
    QProperty<std::optional<double>> totalPower;
    QProperty<bool> available{true};
    // Absent until the first reading; then whether any reading so far has had a temperature.
    QProperty<std::optional<bool>> hasFoundSensors;

private:
    struct Sample;
    class Hardware;

    void publish(const Sample&);
    QList<double> cpuTemperatures() const;

    Clock& m_clock;
    // Absent in demo mode.
    std::shared_ptr<Hardware> m_hardware;
    bool m_isReading = false;
    AdaptiveTimer m_sampler;
    Run m_run;
};

} // namespace pelorin
