// The Infra Monitor's engine with 1,000 monitors, starting from a soft limit of 1,024 open files.

#include "Bench.h"
#include "infra-monitor/InfraMonitor.h"
#include "infra-monitor/MonitorList.h"
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QProcess>

#include <csignal>

#include <sys/resource.h>

using namespace pelorin;

namespace {

constexpr int healthyCount = 1000;

// Imports the monitors into a group of their own, which starts a round of checks, and returns the healthy ones.
QList<MonitorConfig> add(InfraMonitor& engine, const QString& target, int hangingCount)
{
    const MonitorGroup group{.name = "Round"};
    MonitorList list{{group}};
    for (int number = 0; number < hangingCount + healthyCount; ++number) {
        const QString site = number < hangingCount ? "http://hanging.test" : target;
        list.monitors.append(
            {.groupID = group.id, .target = site + '?' + QString::number(number), .failuresBeforeAlert = 1});
    }
    engine.importData(list.exportFile(QDateTime::currentDateTime()));
    return engine.monitors.value().last(healthyCount);
}

void measureRound(InfraMonitor& engine, const QString& target, int hangingCount)
{
    std::printf("1,000 checks of %s behind %d that hang\n", qPrintable(target), hangingCount);
    const QList<MonitorConfig> monitors = add(engine, target, hangingCount);
    const double start = monotonicSeconds(), cpu = cpuSeconds();
    const StallMeter stalls;
    runUntil([&] {
        return std::ranges::all_of(monitors.crbegin(), monitors.crend(),
                                   [&](const auto& each) { return !engine.state(each.id).history.isEmpty(); });
    });
    report("  The round", monotonicSeconds() - start, "s", "under 3");
    report("  Its processor time", cpuSeconds() - cpu, "CPU s", "under 1.5");
    report("  Longest stall", stalls.longestMilliseconds(), "ms", "under 50");
    std::vector<double> times;
    for (const MonitorConfig& monitor : monitors)
        times.push_back(engine.state(monitor.id).history.at(0).ms.value_or(0));
    std::ranges::sort(times);
    report("  Failures", double(engine.downCount()), "", "0 of a healthy host");
    report("  Median response time", times[times.size() / 2], "ms", "near that of a check alone");
    report("  Longest response time", times.back(), "ms", "near that of a check alone");
    auto alone = check({.target = target});
    runUntil([&] { return alone.isReady(); });
    report("  A check alone", QCoro::waitFor(std::move(alone)).ms.value_or(0), "ms", "none");
}

void measureSaves(InfraMonitor& engine)
{
    for (const MonitorConfig& monitor : engine.monitors.value()) {
        engine.states.modify(monitor.id, [now = QDateTime::currentDateTimeUtc()](MonitorState& state) {
            while (state.history.size() < 1440)
                state.history.append({now, true, 20.5});
        });
    }
    const StallMeter stalls;
    engine.saveHistory(InfraMonitor::Save::inBackground);
    runFor(3);
    report("Longest stall while a day of history is saved", stalls.longestMilliseconds(), "ms", "under 50");
    const double start = monotonicSeconds();
    engine.setPaused(engine.monitors.value().first().id, true);
    report("An edit, with the save of the list", (monotonicSeconds() - start) * 1000, "ms", "under 50");
}

// nginx at nginx.test, so that a round of HTTPS checks is not held up by the sandbox's single-threaded stand-in.
void startNginx(QProcess& nginx)
{
    nginx.start("on", {"server", qEnvironmentVariable("PELORIN_SOURCE") + "/tests/diagnostics/speed_server.sh"});
    if (!nginx.waitForReadyRead(30000) || !nginx.readLine().startsWith("ready")) {
        std::fprintf(stderr, "nginx did not start\n");
        exitProcess(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = 1024;
    setrlimit(RLIMIT_NOFILE, &files);

    const QCoreApplication application(argc, argv);
    InfraMonitor& engine = InfraMonitor::shared();
    QProcess nginx;
    startNginx(nginx);
    engine.start();
    const std::pair<const char*, int> rounds[]{{"http://lab.test", 0},
                                               {"http://lab.test", 100},
                                               {"https://lab.test", 0},
                                               {"https://nginx.test/cdn-cgi/trace", 0},
                                               {"http://failing.test", 0}};
    for (const auto& [target, hangingCount] : rounds) {
        if (engine.groups.value().size() > 1)
            engine.deleteGroup(engine.groups.value().last().id);
        measureRound(engine, target, hangingCount);
    }
    measureSaves(engine);
    nginx.closeWriteChannel();
    nginx.waitForFinished();
    exitProcess(0);
}
