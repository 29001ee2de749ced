#pragma once

#include "core/AdaptiveTimer.h"
#include "platform/HostStatistics.h"
#include "platform/ProcessRanking.h"
#include "system/ProcessUsage.h"
#include "system/SampleSource.h"

#include <QProperty>

namespace pelorin {

// 1 normal, 2 warning or 4 critical: by the stalls where the kernel counts them, else by the memory left.
int memoryPressureLevel(const std::optional<MemoryStalls>&, const MemoryStatistics&);

// Samples processor load and memory for as long as the program runs. Shares are from 0 to 1, amounts in bytes.
class SystemMonitor {
public:
    static constexpr int historyLength = 90;

    SystemMonitor(Clock&, const SampleSource&);

    static SystemMonitor& shared();

    void start();
    void sampleStep();
    static double samplerInterval();

    // Processes are read only while a panel that lists them is open.
    void panelOpened();
    void panelClosed();
    int panelUsers() const { return m_panelUsers; }

    // Does nothing while an earlier refresh is under way.
    Task<> refreshTopProcesses();
    // Lines of an identifier, a figure and a name. Others are skipped.
    static QList<ProcessUsage> parseProcesses(const QString& text, double scale);

    // "4 cores", or "10 cores · 12 threads".
    QString coresText() const;
    double memFraction() const;
    double memAvailable() const;

    QProperty<double> cpuTotal, cpuUser, cpuSystem;
    // The share that the hypervisor gave to other machines; in none of the others, and 0 outside a virtual machine.
    QProperty<double> cpuStolen;
    QProperty<bool> hasStolenTime;
    // Oldest first.
    QProperty<QList<double>> cpuHistory, memHistory;
    // Cores, and the processors that they run, which are more where a core runs two threads.
    QProperty<int> coreCount, threadCount;
    QProperty<double> memTotal, memUsed, memApp, memWired, memCompressed, memCached;
    QProperty<double> swapUsed, swapTotal;
    // The share of the last ten seconds in which some tasks waited for memory; absent where the kernel does not count
    // these stalls.
    QProperty<std::optional<double>> pressurePercent;
    // 1 normal, 2 warning, 4 critical.
    QProperty<int> pressure{1};
    // Bytes a second.
    QProperty<double> pageInsRate, pageOutsRate;
    // Over 1, 5 and 15 minutes.
    QProperty<QList<double>> loadAverage;
    QProperty<QList<ProcessUsage>> topCPU, topMemory;

private:
    void sampleCPU();
    void sampleMemory();
    void samplePaging();
    void applyDemoData();
    void applyDemoProcesses();
    static void record(double value, QProperty<QList<double>>& history);

    Clock& m_clock;
    bool m_isDemo;
    HostStatistics m_host;
    std::shared_ptr<ProcessRanking> m_processes;
    QList<ProcessorTicks> m_lastTicks;
    std::optional<PagingCounts> m_lastPages;
    double m_lastPagesAt = 0;
    int m_panelUsers = 0;
    qint64 m_tick = 0;
    bool m_isReadingProcesses = false;
    AdaptiveTimer m_sampler;
    Run m_run;
};

} // namespace pelorin
