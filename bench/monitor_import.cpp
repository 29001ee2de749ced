// An export of 211,160 monitors, 60 MB compact, imported on the monitor page: each step of the import alone, then the
// whole of it as the user sees it, with the window's longest stall.

#include "Bench.h"
#include "infra-monitor/MonitorList.h"
#include "infra-monitor/views/InfraMonitorView.h"
#include "kit/Theme.h"
#include "platform/Files.h"
#include "platform/MainThread.h"
#include "window/RootWindow.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>

using namespace pelorin;

namespace {

constexpr int monitorCount = 211'160;

QList<MonitorConfig> fleet(const QUuid& groupID, int count, const QString& domain)
{
    QList<MonitorConfig> monitors;
    for (int number = 0; number < count; ++number)
        monitors.append({.groupID = groupID,
                         .name = QString("Host %1").arg(number),
                         .target = QString("https://host-%1.%2").arg(number).arg(domain),
                         .interval = 300,
                         .paused = true});
    return monitors;
}

QString writeExport()
{
    const MonitorGroup group{.name = "Fleet", .notify = false};
    const QString path = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + "/fleet.json";
    const MonitorList list{{group}, fleet(group.id, monitorCount, "fleet.test")};
    writeAtomically(path, list.exportFile(QDateTime::currentDateTimeUtc()), FileAccess::ownerOnly);
    report("The export", double(QFileInfo(path).size()) / 1e6, "MB", "none");
    return path;
}

// Hands back the step's result so that the next step can work on it. The clock stops before the
// result is reported or destroyed.
template <typename Step>
auto timed(const char* what, Step step)
{
    const double start = monotonicSeconds();
    auto result = step();
    report(what, monotonicSeconds() - start, "s", "none");
    return result;
}

// Each step takes what the one before it made, so their order is fixed. The bytes and the list are
// freed on return and take no memory during the import on the page.
void measureSteps(const QString& path)
{
    const QByteArray data = timed("Reading the file", [&] { return readPlainFile(path, largestMonitorFile); });
    const MonitorList list = timed("Decoding it", [&] { return MonitorList::fromExportFile(data); });
    timed("Encoding the list that holds it", [&] { return list.configFile(); });
}

} // namespace

int main(int argc, char** argv)
{
    // Without this, a write to a socket or pipe whose other end has closed would kill the process;
    // now it fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    const QApplication application(argc, argv);
    Theme::install();
    const QString path = writeExport();
    measureSteps(path);

    InfraMonitor& engine = InfraMonitor::shared();
    engine.start();
    const MonitorGroup home{.name = "Home", .notify = false};
    // The group is set before the monitors that refer to its ID. The import thus meets a list that
    // already holds something.
    engine.groups = {home};
    engine.monitors = fleet(home.id, 3, "home.test");
    RootWindow window;
    window.show();
    window.open(MacTool::monitor, std::nullopt);
    runFor(1);
    // The cast is unchecked and relies on the monitor page having been opened just above.
    auto& page = *static_cast<InfraMonitorView*>(window.page());

    const QString saved =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/org.pelorin.Pelorin/monitors.json";
    const StallMeter stalls;
    const double start = monotonicSeconds();
    page.notices.importFile(path);
    runUntil([&] { return page.notices.notice.value().text.startsWith("Imported"); });
    report("Import on the page: until it says so", monotonicSeconds() - start, "s", "none");
    runUntil([&] { return QFileInfo::exists(saved); });
    // Counted from the same start as the figure above, so it contains that one: 2 s for the import
    // and 0.5 s more for the file read as 2.5 s.
    report("  Until the list is saved", monotonicSeconds() - start, "s", "none");
    // A stall is recorded only at the tick that follows it, so the loop turns a little longer
    // before the meter is read.
    runFor(0.5);
    report("  Longest stall meanwhile", stalls.longestMilliseconds(), "ms", "under 50");
    exitProcess(0);
}
