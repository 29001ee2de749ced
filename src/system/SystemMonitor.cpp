/*
 * Samples the host's processor, memory and paging figures on an adaptive timer and publishes them
 * as properties that the panels bind to. Processor ticks and page counts are running totals, so
 * each sample is compared with the one kept from before, and the first one only sets the baseline.
 * A failed reading leaves the last published values in place. The process lists take a separate
 * path: they are read on a worker while a panel is open, then parsed and cut to the top few.
 */
#include "system/SystemMonitor.h"

#include "core/AppState.h"
#include "platform/MachineFacts.h"
#include "platform/PowerState.h"
#include "platform/WorkerPool.h"

#include <QRegularExpression>

namespace pelorin {

namespace {

constexpr int topCount = 5;

// Right also when the counter has wrapped. The kernel's idle time can step back a little, which counts as nothing.
double ticksSince(quint32 earlier, quint32 now)
{
    // From 4294967290 to 4 the unsigned difference is 10. From 100 to 98 it is 4294967294, which
    // is -2 as a signed number and becomes 0.
    return std::max(qint32(now - earlier), 0);
}

} // namespace

int memoryPressureLevel(const std::optional<MemoryStalls>& stalls, const MemoryStatistics& memory)
{
    // A tenth of the time with a task waiting is a slowdown that people notice. A tenth of the time with every task
    // waiting is thrashing, where the system hardly answers.
    if (stalls)
        return stalls->full >= 10 ? 4 : stalls->some >= 10 ? 2 : 1;
    // With 1.2 GB available of 16 GB the spare share is 0.075, which gives 2.
    const double spare = memory.available / memory.total;
    return spare < 0.05 ? 4 : spare < 0.1 ? 2 : 1;
}

SystemMonitor::SystemMonitor(Clock& clock, const SampleSource& source)
    : m_clock(clock),
      m_isDemo(source.isDemo),
      m_host(source.root),
      m_processes(std::make_shared<ProcessRanking>(source.root)),
      m_sampler(clock)
{
    // The number of processors comes from the first tick reading and is not updated by later
    // samples. The core count falls back to it, so coresText() then names cores alone.
    threadCount = int(m_host.processorTicks().size());
    coreCount = int(MachineFacts(source.root).sysctlInt("hw.physicalcpu").value_or(threadCount));
    memTotal = m_host.memory().value_or(MemoryStatistics()).total;
}

SystemMonitor& SystemMonitor::shared()
{
    // Created on first use and never deleted, so bindings and timers that refer to it stay valid
    // until the process ends.
    static auto* monitor = new SystemMonitor(Clock::system(), SampleSource::standard());
    return *monitor;
}

void SystemMonitor::start()
{
    if (m_sampler.isRunning())
        return;
    // Takes the first sample now, which also gives sampleCPU() its baseline, so that the next step
    // can already publish a load.
    sampleStep();
    m_sampler.start(samplerInterval, [this] { sampleStep(); });
}

double SystemMonitor::samplerInterval()
{
    const bool isInMenuBar = !AdaptiveTimer::screensAsleep() &&
                             (hasStatusItem(StatusItemKind::cpu) || hasStatusItem(StatusItemKind::memory));
    // Gives 1 or 15 seconds, and 2 or 30 in low power mode. A visible app window keeps the short
    // interval even without a status item.
    const double interval = isInMenuBar || isAppWindowVisible() ? 1 : 15;
    return PowerState::shared().isLowPowerMode ? interval * 2 : interval;
}

void SystemMonitor::sampleStep()
{
    ++m_tick;
    if (m_isDemo) {
        applyDemoData();
    } else {
        sampleCPU();
        sampleMemory();
    }
    // Real process lists are read on every second step only, since they cost more than the
    // counters. At an interval of 1 second that is every 2 seconds.
    if (m_panelUsers > 0 && (m_isDemo || m_tick % 2 == 0))
        refreshTopProcesses();
}

void SystemMonitor::sampleCPU()
{
    const QList<ProcessorTicks> ticks = m_host.processorTicks();
    if (ticks.isEmpty())
        return;
    // The new ticks become the baseline even when the comparison is given up. If the number of
    // processors changes, one sample is skipped and the next compares lists of equal length.
    const QList<ProcessorTicks> earlier = std::exchange(m_lastTicks, ticks);
    if (earlier.size() != ticks.size())
        return;

    // Sums one counter's growth over all processors. The sizes were checked above, so the same
    // index is valid in both lists.
    const auto spent = [&](quint32 ProcessorTicks::* counter) {
        double sum = 0;
        for (qsizetype index = 0; index < ticks.size(); ++index)
            sum += ticksSince(earlier[index].*counter, ticks[index].*counter);
        return sum;
    };
    const double user = spent(&ProcessorTicks::user) + spent(&ProcessorTicks::nice);
    const double system = spent(&ProcessorTicks::system);
    // Stolen time counts among all ticks, as top counts it, so that the shares are those of the clock's time.
    const double stolen = spent(&ProcessorTicks::stolen);
    const double all = user + system + spent(&ProcessorTicks::idle) + stolen;
    // Without any elapsed ticks there is nothing to divide by, and the earlier shares stay.
    if (all <= 0)
        return;
    cpuUser = user / all;
    cpuSystem = system / all;
    cpuStolen = stolen / all;
    // Is never set back to false here, even when later samples have no stolen time.
    if (stolen > 0)
        hasStolenTime = true;
    // With 20 user, 10 system, 60 idle and 10 stolen ticks, the total is 0.3 and the stolen share
    // 0.1.
    cpuTotal = (user + system) / all;
    record(cpuTotal, cpuHistory);
}

void SystemMonitor::sampleMemory()
{
    const auto memory = m_host.memory();
    if (!memory)
        return;
    memApp = std::max(memory->internal - memory->purgeable, 0.0);
    memWired = memory->wired;
    memCompressed = memory->compressed;
    memCached = memory->purgeable + memory->external;
    memUsed = memApp + memWired + memCompressed;
    // memFraction() reads memUsed, so this has to come after the assignment above.
    record(memFraction(), memHistory);

    const auto stalls = m_host.memoryStalls();
    pressure = memoryPressureLevel(stalls, *memory);
    // The kernel's figure is a percentage: 12.5 becomes 0.125.
    pressurePercent = stalls ? std::optional(stalls->some / 100) : std::nullopt;
    swapUsed = memory->swapUsed;
    swapTotal = memory->swapTotal;
    samplePaging();
    if (const QList<double> load = m_host.loadAverage(); !load.isEmpty())
        loadAverage = load;
}

void SystemMonitor::samplePaging()
{
    const auto pages = m_host.paging();
    if (!pages)
        return;
    const double now = m_clock.uptime();
    // The time and the counts are replaced together, and only after a successful reading, so a
    // rate after a gap covers the whole gap. Growth of 30000 in 15 seconds gives 2000. The first
    // reading has no earlier counts and publishes no rate.
    const double seconds = now - std::exchange(m_lastPagesAt, now);
    if (const auto earlier = std::exchange(m_lastPages, pages); earlier && seconds > 0) {
        pageInsRate = double(pages->ins - earlier->ins) / seconds;
        pageOutsRate = double(pages->outs - earlier->outs) / seconds;
    }
}

void SystemMonitor::record(double value, QProperty<QList<double>>& history)
{
    // Works on a copy and assigns it once, so that bindings see one finished list and not the
    // states in between.
    QList<double> values = history;
    values.append(value);
    if (values.size() > historyLength)
        values.removeFirst();
    history = values;
}

QString SystemMonitor::coresText() const
{
    const QString cores = QString::number(coreCount) + " cores";
    return threadCount == coreCount ? cores : cores + " · " + QString::number(threadCount) + " threads";
}

double SystemMonitor::memFraction() const
{
    return memTotal > 0 ? memUsed / memTotal : 0;
}

double SystemMonitor::memAvailable() const
{
    return std::max(memTotal - memApp - memWired - memCompressed, 0.0);
}

void SystemMonitor::panelOpened()
{
    ++m_panelUsers;
    // Reads at once, so that a newly opened panel need not wait for the next even step.
    refreshTopProcesses();
}

void SystemMonitor::panelClosed()
{
    m_panelUsers = std::max(m_panelUsers - 1, 0);
}

Task<> SystemMonitor::refreshTopProcesses()
{
    if (m_isDemo)
        co_return applyDemoProcesses();
    // Tests and sets the flag in one go. The timer and an opening panel can both ask while a
    // reading is still on the worker.
    if (std::exchange(m_isReadingProcesses, true))
        co_return;

    const RunToken token = m_run.token();
    // The lambda holds its own share of the ranking, so the object outlives the reading whatever
    // happens to the monitor. After the wait the token is checked before any member is touched.
    const auto lists = co_await WorkerPool::shared().run([processes = m_processes] { return processes->read(); });
    if (token.isStale())
        co_return;
    m_isReadingProcesses = false;
    topCPU = parseProcesses(lists.byProcessor, 1).mid(0, topCount);
    // The memory figures come in units of 1024 bytes and are scaled to bytes; processor figures
    // stay as they are.
    topMemory = parseProcesses(lists.byMemory, 1024).mid(0, topCount);
}

QList<ProcessUsage> SystemMonitor::parseProcesses(const QString& text, double scale)
{
    // The name is the rest of the line and may hold spaces: "  412 3.5 Web Content" gives 412, 3.5
    // and "Web Content".
    static const QRegularExpression columns("^ *([^ ]+) +([^ ]+) (.+)$");
    QList<ProcessUsage> rows;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const auto match = columns.match(line);
        bool hasPid = false;
        bool hasValue = false;
        const ProcessUsage row{match.captured(1).toInt(&hasPid), match.captured(3),
                               match.captured(2).toDouble(&hasValue) * scale};
        // A line that does not match yields empty captures, which fail both conversions, as the
        // words of a heading would.
        if (hasPid && hasValue)
            rows.append(row);
    }
    return rows;
}

} // namespace pelorin
