// The Infra Monitor page with 1,000 monitors and a day of history each: opening it, scrolling, and a round of checks.

#include "Bench.h"
#include "infra-monitor/views/InfraMonitorView.h"
#include "kit/Theme.h"
#include "platform/MainThread.h"
#include "window/RootWindow.h"

#include <QScrollArea>
#include <QScrollBar>

#include <csignal>

using namespace pelorin;

namespace {

constexpr int monitorCount = 1000;
constexpr int groupCount = 10;

// Each monitor gets 1,439 results a minute apart, oldest first, with times from 20 to 26 ms.
// Monitors are dealt to the groups in turn, 100 to each: monitor 37 goes to group 7.
void fill(InfraMonitor& engine)
{
    QList<MonitorGroup> groups;
    QList<MonitorConfig> monitors;
    for (int index = 0; index < groupCount; ++index)
        groups.append({.name = QString("Group %1").arg(index), .notify = false});
    MonitorState state{.status = MonitorStatus::up, .uptime24h = 1};
    for (int minutes = 1439; minutes > 0; --minutes)
        state.history.append({QDateTime::currentDateTimeUtc().addSecs(-60 * minutes), true, 20 + minutes % 7});
    for (int index = 0; index < monitorCount; ++index) {
        monitors.append({.groupID = groups[index % groupCount].id, .target = QString("http://lab.test/%1").arg(index)});
        // States are stored before the lists are assigned, so whatever reacts to the new monitors
        // finds their history already there.
        engine.states.set(monitors.last().id, state);
    }
    engine.groups = groups;
    engine.monitors = monitors;
}

InfraMonitorView& openPage(RootWindow& window)
{
    const StallMeter stalls;
    const double start = monotonicSeconds();
    window.open(MacTool::monitor, std::nullopt);
    // The second wait lets the rows be painted.
    runFor(0);
    // Even a wait of 0 s lasts until the first poll, about 5 ms, so the time reported includes
    // some 10 ms of waiting.
    runFor(0);
    report("The page opens", monotonicSeconds() - start, "s", "under 0.3");
    // Work that comes late still counts as a stall, though no longer as opening time.
    runFor(0.2);
    report("Longest stall while it opens", stalls.longestMilliseconds(), "ms", "under 50");
    return *static_cast<InfraMonitorView*>(window.page());
}

void scroll(InfraMonitorView& page)
{
    QScrollBar& bar = *page.findChild<QScrollArea*>()->verticalScrollBar();
    const StallMeter stalls;
    // The maximum is read anew on each pass, since the page may change height as it scrolls. The
    // pause lets it repaint and the meter tick.
    while (bar.value() < bar.maximum()) {
        bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
        runFor(0.02);
    }
    report("Longest stall while paging through all rows", stalls.longestMilliseconds(), "ms", "under 50");
}

void checkAll(InfraMonitorView& page)
{
    const StallMeter stalls;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    const double cpu = cpuSeconds();
    // Finished monitors are taken off the end, and each poll resumes at the first one still
    // waiting. If the last has its result and the one before it does not, only the last is
    // removed, and the poll stops there. This keeps the polling's own share of the processor time
    // small.
    QList<QUuid> waiting = page.board.visibleMonitors();
    page.pageRefresh->action();
    runUntil([&] {
        // The history must not be empty here, which fill() sees to. Its newest result is a minute
        // older than the fill, so only a check made after the start passes the comparison.
        while (!waiting.isEmpty() && page.engine.state(waiting.last()).history.newest()->date >= start)
            waiting.removeLast();
        return waiting.isEmpty();
    });
    report("Check All Now, with the page shown", cpuSeconds() - cpu, "CPU s", "under 1.5");
    report("Longest stall during that round", stalls.longestMilliseconds(), "ms", "under 50");
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    const QApplication application(argc, argv);
    Theme::install();
    InfraMonitor::shared().start();
    RootWindow window;
    window.show();
    runFor(1);
    // Filled before the page is opened, so that opening it meets the full list.
    fill(InfraMonitor::shared());
    runFor(0.5);

    InfraMonitorView& page = openPage(window);
    scroll(page);
    checkAll(page);
    exitProcess(0);
}
