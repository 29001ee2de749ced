/*
 * Fills the monitor's properties with invented but steady figures, in place of readings from the
 * host. sampleStep() calls the first method on each demo step, and refreshTopProcesses() the
 * second.
 */
#include "system/SystemMonitor.h"

namespace pelorin {

namespace {

constexpr double gibibyte = 1 << 30;

double demoLoad(qint64 step)
{
    // A slow wave, a peak on every 17th step and a small jitter from the remainder. Step 0 gives
    // 0.13 + 0.18 = 0.31. The same step always gives the same load, so the demo is repeatable.
    return 0.13 + 0.05 * std::sin(double(step) / 7) + (step % 17 == 0 ? 0.18 : 0) + double(7919 * step % 30) / 1000;
}

} // namespace

void SystemMonitor::applyDemoData()
{
    coreCount = 10;
    threadCount = 12;
    // Fills the graph on the first call, so that it does not start empty. Later loads continue
    // beyond these steps.
    if (cpuHistory.value().isEmpty()) {
        for (int step = 0; step < historyLength; ++step)
            record(demoLoad(step), cpuHistory);
    }
    cpuTotal = demoLoad(m_tick + historyLength);
    cpuUser = 0.64 * cpuTotal;
    cpuSystem = 0.36 * cpuTotal;
    record(cpuTotal, cpuHistory);

    memTotal = 16 * gibibyte;
    memApp = 6.84 * gibibyte;
    memWired = 2.12 * gibibyte;
    memCompressed = 0.93 * gibibyte;
    memCached = 3.4 * gibibyte;
    // The sum is 9.89 of 16 GiB, so memFraction() gives about 0.62.
    memUsed = memApp + memWired + memCompressed;
    record(memFraction(), memHistory);

    pressure = 1;
    pressurePercent = 0.0;
    swapUsed = 0.42 * gibibyte;
    swapTotal = 2 * gibibyte;
    pageInsRate = 18400;
    pageOutsRate = 0;
    loadAverage = {1.42, 1.31, 1.18};
}

void SystemMonitor::applyDemoProcesses()
{
    topCPU = {{901, "Firefox", 18.4},
              {906, "Builder", 12.1},
              {902, "Rhythmbox", 4.6},
              {904, "Shotwell", 3.2},
              {903, "Thunderbird", 1.1}};
    topMemory = {{906, "Builder", 2.9e9},
                 {901, "Firefox", 1.8e9},
                 {904, "Shotwell", 1.1e9},
                 {902, "Rhythmbox", 6.4e8},
                 {903, "Thunderbird", 4.2e8}};
}

} // namespace pelorin
