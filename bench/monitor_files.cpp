// The Infra Monitor's state files with 100,000 monitors, each with an hour of results: what their writes cost the
// window, as its longest stall, and the worker, as the time of each job. The files are on the disk of the temporary
// folder.

#include "Bench.h"
#include "infra-monitor/InfraMonitor.h"
#include "infra-monitor/MonitorList.h"
#include "infra-monitor/MonitorStore.h"
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace pelorin;

namespace {

constexpr int monitorCount = 100'000;
constexpr int resultsEach = 60;

Task<CheckResult> instantAnswer(MonitorConfig)
{
    co_return CheckResult{QDateTime::currentDateTimeUtc(), true, 20.5};
}

Task<NotificationStatus> allowed()
{
    co_return NotificationStatus::authorized;
}

double megabytes(const QString& path)
{
    return double(QFileInfo(path).size()) / 1e6;
}

qint64 changeTime(const QString& path)
{
    return QFileInfo(path).exists() ? QFileInfo(path).lastModified().toMSecsSinceEpoch() : 0;
}

// Paused, so that only the benchmark makes results.
QList<MonitorConfig> writeFiles(const QString& folder)
{
    const MonitorGroup group{.name = "Fleet"};
    MonitorList list{{group}};
    CheckHistory hour;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int age = resultsEach; age > 0; --age)
        hour.append({now.addSecs(-60 * age), age % 50 != 0, 20.5 + age % 30});
    StateFiles::Statuses statuses;
    StateFiles::Histories histories;
    for (int number = 0; number < monitorCount; ++number) {
        const MonitorConfig monitor{.groupID = group.id,
                                    .target = "http://site" + QString::number(number) + ".test",
                                    .interval = 60,
                                    .paused = true};
        list.monitors.append(monitor);
        statuses.emplace_back(monitor.id, StateFiles::SavedStatus{});
        histories.push_back({monitor.id, hour});
    }
    MonitorStore store(folder);
    store.configSaver(list.configFile())();
    const double start = monotonicSeconds();
    store.stateSaver(std::move(statuses), std::move(histories))();
    report("Writing the status and the whole history, on a worker", monotonicSeconds() - start, "s", "none");
    return list.monitors;
}

// Until the file has changed, or a minute and a half has passed.
double secondsUntilWritten(const QString& path, qint64 before)
{
    const double start = monotonicSeconds();
    runUntil([&] { return changeTime(path) != before || monotonicSeconds() - start > 90; });
    return monotonicSeconds() - start;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString status = folder.filePath("monitor-status.plist"), history = folder.filePath("monitor-history.plist"),
                  recent = folder.filePath("monitor-new-results.plist");
    const QList<MonitorConfig> monitors = writeFiles(folder.path());
    report("The status file", megabytes(status), "MB", "none");
    report("The history file", megabytes(history), "MB", "none");

    InfraMonitor engine({.folder = folder.path(), .check = &instantAnswer, .notificationStatus = &allowed});
    double start = monotonicSeconds();
    engine.start();
    report("Start, reading the files", monotonicSeconds() - start, "s", "none");
    // What the start leaves for the event loop, such as the first pass of the scheduler.
    runFor(5);

    // A change of the certificate's dates counts no monitors, as a change of status does for the launcher's badge.
    for (const bool isDown : {false, true}) {
        const qint64 before = changeTime(status);
        const StallMeter stalls;
        engine.states.modify(monitors.first().id, [&](MonitorState& state) {
            state.certCheckedAt = QDateTime::currentDateTimeUtc();
            if (isDown) {
                state.status = MonitorStatus::down;
                state.since = state.certCheckedAt;
            }
        });
        report(isDown ? "A monitor goes down: until the status is on the disk"
                      : "A certificate is checked: until the status is on the disk",
               secondsUntilWritten(status, before), "s", "under 1");
        report(isDown ? "  Longest stall meanwhile, with the count of those that are down"
                      : "  Longest stall meanwhile",
               stalls.longestMilliseconds(), "ms", "under 50");
    }

    // A result for each, as a minute of checks at the shortest common interval gives.
    for (const MonitorConfig& monitor : monitors)
        engine.checkNow(monitor.id);
    runUntil([&] { return engine.state(monitors.last().id).history.size() > resultsEach; });
    {
        const StallMeter stalls;
        report("A minute of results: until they are on the disk", secondsUntilWritten(recent, 0), "s", "under 60");
        report("  Longest stall meanwhile", stalls.longestMilliseconds(), "ms", "under 50");
        report("  The file of recent results", megabytes(recent), "MB", "none");
    }
    {
        MonitorStore store(folder.path());
        store.loadStates(monitors, MonitorStore::Damaged::leftAlone);
        StateFiles::Histories histories;
        for (const MonitorConfig& monitor : monitors)
            histories.push_back({monitor.id, engine.state(monitor.id).history});
        start = monotonicSeconds();
        store.newResultsSaver(std::move(histories))();
        report("  Writing them, on a worker", monotonicSeconds() - start, "s", "none");
    }
    {
        const qint64 before = changeTime(history);
        const StallMeter stalls;
        start = monotonicSeconds();
        engine.saveHistory(InfraMonitor::Save::inBackground);
        report("The whole history: the save's own time on the main thread", (monotonicSeconds() - start) * 1000, "ms",
               "under 50");
        report("  Until it is on the disk", secondsUntilWritten(history, before), "s", "none");
        report("  Longest stall meanwhile", stalls.longestMilliseconds(), "ms", "under 50");
    }
    folder.remove();
    exitProcess(0);
}
