// The Infra Monitor's engine with 1,000 monitors, starting from a soft limit of 1,024 open files. With "https" it makes
// only the round of HTTPS checks of nginx beside a blackbox prober's, which bench/run repeats under OpenSSL's own
// settings.

#include "Bench.h"
#include "BlackboxProber.h"
#include "infra-monitor/InfraMonitor.h"
#include "infra-monitor/MonitorList.h"
#include "infra-monitor/Pacer.h"
#include "platform/AllocatorArenas.h"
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

double checkAlone(const QString& target)
{
    std::vector<double> times;
    for (int count = 0; count < 21; ++count) {
        auto alone = check({.target = target});
        runUntil([&] { return alone.isReady(); });
        times.push_back(QCoro::waitFor(std::move(alone)).ms.value_or(0));
    }
    return median(times);
}

struct RoundFigures {
    double seconds = 0;
    double cpuSeconds = 0;
    double medianMilliseconds = 0;
};

// The sandbox's stand-in serves every connection on one thread, so its rounds measure its own queue as much as Pelorin.
RoundFigures measureRound(InfraMonitor& engine, const QString& target, int hangingCount)
{
    const bool isStandIn = target.contains("lab.test");
    const char* medianGoal = isStandIn ? "near that of a check alone" : "under 1.5 times a check alone";
    std::printf("1,000 checks of %s behind %d that hang\n", qPrintable(target), hangingCount);
    const QList<MonitorConfig> monitors = add(engine, target, hangingCount);
    const double start = monotonicSeconds(), cpu = cpuSeconds();
    const StallMeter stalls;
    runUntil([&] {
        return std::ranges::all_of(monitors.crbegin(), monitors.crend(),
                                   [&](const auto& each) { return !engine.state(each.id).history.isEmpty(); });
    });
    RoundFigures figures{.seconds = monotonicSeconds() - start, .cpuSeconds = cpuSeconds() - cpu};
    report("  The round", figures.seconds, "s", "under 3");
    report("  Its processor time", figures.cpuSeconds, "CPU s", "under 1.5");
    report("  Longest stall", stalls.longestMilliseconds(), "ms", "under 50");
    std::vector<double> times;
    for (const MonitorConfig& monitor : monitors)
        times.push_back(engine.state(monitor.id).history.at(0).ms.value_or(0));
    figures.medianMilliseconds = median(times);
    report("  Failures", double(engine.downCount()), "", "0 of a healthy host");
    report("  Median response time", figures.medianMilliseconds, "ms", medianGoal);
    report("  Longest response time", std::ranges::max(times), "ms", "near that of a check alone");
    const double aloneMilliseconds = checkAlone(target);
    report("  A check alone, median of 21 one after another", aloneMilliseconds, "ms", "none");
    if (aloneMilliseconds > 0)
        report("  The median against a check alone", figures.medianMilliseconds / aloneMilliseconds, "times",
               isStandIn ? "near 1" : "under 1.5");
    return figures;
}

// The sandbox hides the machine's OpenSSL configuration from everything inside when this is set. The prober's own TLS
// reads no OpenSSL configuration.
const char* openSSLSettings()
{
    return qEnvironmentVariableIsSet("PELORIN_OPENSSL_DEFAULTS") ? "OpenSSL's own settings"
                                                                 : "this machine's OpenSSL settings";
}

// The same addresses probed by the blackbox exporter, as many at a time as the engine's checks may begin.
void compareWithProber(const RoundFigures& pelorin, const QStringList& urls)
{
    std::printf("The blackbox prober on the same 1,000 addresses, %d at a time\n", Pacer::places);
    BlackboxProber prober;
    const BlackboxProber::Round round = prober.probe(urls, Pacer::places);
    report("  Its round", round.seconds, "s", "none");
    report("  Its processor time", round.cpuSeconds, "CPU s", "none");
    report("  Failures", double(round.failures), "", "0 of a healthy host");
    report("  Median probe, with its name lookup and the body", round.medianMilliseconds, "ms", "none");
    report("  Median probe to the head of the answer, as Pelorin records", round.medianHeadMilliseconds, "ms", "none");
    std::printf("Pelorin against the prober, under %s\n", openSSLSettings());
    report("  Processor time", pelorin.cpuSeconds / round.cpuSeconds, "times", "at most 0.6");
    report("  Wall time of the round", pelorin.seconds / round.seconds, "times", "none");
    report("  Median response, to the head", pelorin.medianMilliseconds / round.medianHeadMilliseconds, "times",
           "none");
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

// nginx at nginx.test with one worker a core, so that a round of HTTPS checks is held up neither by the sandbox's
// single-threaded stand-in nor by one process of nginx.
void startNginx(QProcess& nginx)
{
    nginx.start("on", {"server", qEnvironmentVariable("PELORIN_SOURCE") + "/tests/sandbox/https_server.sh"});
    if (!nginx.waitForReadyRead(30000) || !nginx.readLine().startsWith("ready")) {
        std::fprintf(stderr, "nginx did not start\n");
        exitProcess(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    // As Pelorin does, since the arenas' locks weigh on a round of handshakes.
    limitAllocatorArenas();
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = 1024;
    setrlimit(RLIMIT_NOFILE, &files);

    const QCoreApplication application(argc, argv);
    const bool isHTTPSOnly = application.arguments().contains("https");
    InfraMonitor& engine = InfraMonitor::shared();
    QProcess nginx;
    startNginx(nginx);
    engine.start();
    const auto startRound = [&](const QString& target, int hangingCount) {
        if (engine.groups.value().size() > 1)
            engine.deleteGroup(engine.groups.value().last().id);
        return measureRound(engine, target, hangingCount);
    };
    if (!isHTTPSOnly) {
        startRound("http://lab.test", 0);
        startRound("http://lab.test", 100);
        startRound("https://lab.test", 0);
    }
    std::printf("Under %s:\n", openSSLSettings());
    const RoundFigures https = startRound("https://nginx.test/cdn-cgi/trace", 0);
    QStringList urls;
    for (const MonitorConfig& monitor : engine.monitors.value().last(healthyCount))
        urls.append(monitor.target);
    compareWithProber(https, urls);
    if (!isHTTPSOnly) {
        startRound("http://failing.test", 0);
        measureSaves(engine);
    }
    nginx.closeWriteChannel();
    nginx.waitForFinished();
    exitProcess(0);
}
