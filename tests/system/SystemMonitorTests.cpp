/*
 * Samples processor, memory, paging and process figures from made-up proc and sys files, then
 * compares the monitor with the real machine and checks how often it samples. Most tests go
 * through step(), which writes files, moves the clock and takes one sample. Shares and rates are
 * differences between two samples, so a test needs a first step as the base. Files that a step
 * doesn't name keep their contents.
 */
#include "system/SystemMonitor.h"

#include "core/AppState.h"
#include "platform/PowerState.h"
#include "support/FakeRoot.h"
#include "support/ManualClock.h"
#include "support/Support.h"
#include "system/SensorMonitor.h"

#include <sys/sysinfo.h>

using namespace pelorin;
using namespace testing;

namespace {

constexpr double kibibyte = 1024;

// The total is 1000 kB, so 600 available leaves 400 in use, a share of 0.4.
QByteArray meminfo(int available)
{
    return "MemTotal:  1000 kB\nMemFree: 50 kB\nMemAvailable: " + QByteArray::number(available) +
           " kB\nBuffers: 20 kB\nSwapCached: 7 kB\nCached: 500 kB\nSwapTotal: 800 kB\nSwapFree: 600 kB\nZswap: 6 kB\n"
           "Zswapped: 30 kB\nAnonPages: 250 kB\nShmem: 50 kB\nSReclaimable: 40 kB\n";
}

// The text has process id 1 whichever directory it is written to, so the ids that the tests expect
// come from the directory names. The two fives are user and system ticks.
QByteArray processStat(const QByteArray& name, int residentPages)
{
    return "1 (" + name + ") S 1 1 1 0 -1 0 0 0 0 0 5 5 0 0 20 0 1 0 100 4096 " + QByteArray::number(residentPages) +
           " 0\n";
}

struct Sampler : Test {
    void step(const FakeRoot::Table& files, double seconds = 1)
    {
        root.write(files);
        clock.advance(seconds);
        monitor.sampleStep();
    }

    FakeRoot root{{{"proc/meminfo", meminfo(600)}, {"sys/block/zram0/mm_stat", "   40960    3000    4096   0"}}};
    ManualClock clock;
    SystemMonitor monitor{clock, {root.path()}};
};

} // namespace

TEST_F(Sampler, SharesTicksSinceTheLastSample)
{
    const auto ticks = [this](const QByteArray& lines) {
        // The sum line never changes, so the shares can only come from the lines of the single
        // processors.
        step({{"proc/stat", "cpu  9 9 9 9\n" + lines + "intr 5\n"}});
    };
    ticks("cpu0 4294967290 0 0 100 0 0 0 0\ncpu1 0 0 0 100 50 0 0 0\n");
    EXPECT_THAT(monitor.cpuHistory.value(), IsEmpty());
    EXPECT_EQ(monitor.memHistory.value().size(), 1);

    // The first counter wraps, and the second processor's idle time steps back.
    ticks("cpu0 4294967310 10 5 140 10 0 0 0\ncpu1 0 0 5 100 49 4 6 0\n");
    // Ticks gained: user and nice 20 + 10, system and interrupts 5 + 5 + 4 + 6, idle and waiting
    // 40 + 10. The second processor's step back counts as zero. That makes 30, 20 and 50 of 100.
    EXPECT_DOUBLE_EQ(monitor.cpuUser, 0.3);
    EXPECT_DOUBLE_EQ(monitor.cpuSystem, 0.2);

    // Neither a processor that goes offline nor an unreadable file makes a sample.
    ticks("cpu0 4294967400 10 5 140 10 0 0 0\n");
    ticks("");
    EXPECT_THAT(monitor.cpuHistory.value(), ElementsAre(0.5));
    // The reading with one processor became the new base, and the empty one left it in place. Only
    // 100 idle ticks have come since, hence the 0.
    ticks("cpu0 4294967400 10 5 240 10 0 0 0\n");
    EXPECT_THAT(monitor.cpuHistory.value(), ElementsAre(0.5, 0));
}

TEST_F(Sampler, KeepsStolenTimeOutOfTheBusyShares)
{
    // As top reads the same interval: 30 us, 22 sy, 28 id, 20 st.
    step({{"proc/stat", "cpu  0 0 0 0\ncpu0 100 0 100 100 0 0 0 100\n"}});
    // A count of 100 in the first sample is not enough: the count has to grow between two samples.
    // Once set, the flag outlasts an interval without stolen time.
    EXPECT_FALSE(monitor.hasStolenTime);
    step({{"proc/stat", "cpu  0 0 0 0\ncpu0 130 0 122 128 0 0 0 120\n"}});
    EXPECT_DOUBLE_EQ(monitor.cpuUser, 0.3);
    EXPECT_DOUBLE_EQ(monitor.cpuSystem, 0.22);
    EXPECT_DOUBLE_EQ(monitor.cpuStolen, 0.2);
    EXPECT_DOUBLE_EQ(monitor.cpuTotal, 0.52);
    step({{"proc/stat", "cpu  0 0 0 0\ncpu0 140 0 122 218 0 0 0 120\n"}});
    EXPECT_DOUBLE_EQ(monitor.cpuStolen, 0);
    EXPECT_TRUE(monitor.hasStolenTime);
}

TEST_F(Sampler, DividesMemoryAndScalesPagingToOneSecond)
{
    step({{"proc/vmstat", "nr_free 1\npgpgin 100\npgpgout 200\n"}, {"proc/loadavg", "1.42 1.31 0.05 2/300 99\n"}});
    // App is AnonPages + Shmem, 250 + 50. Compressed is Zswap plus the third figure of mm_stat, 6
    // + 4096 / 1024. Cached is 20 + 500 + 40 - 50, without the shared memory that App already has.
    // Wired is the rest of the 400 in use: 400 - 300 - 10.
    EXPECT_EQ(monitor.memApp, 300 * kibibyte);
    EXPECT_EQ(monitor.memCompressed, 10 * kibibyte);
    EXPECT_EQ(monitor.memWired, 90 * kibibyte);
    EXPECT_EQ(monitor.memCached, 510 * kibibyte);
    EXPECT_EQ(monitor.memAvailable(), 600 * kibibyte);
    EXPECT_EQ(monitor.swapUsed, 200 * kibibyte);
    EXPECT_EQ(monitor.memFraction(), 0.4);
    EXPECT_EQ(monitor.pressurePercent.value(), std::nullopt);
    EXPECT_EQ(monitor.pageInsRate, 0);
    EXPECT_THAT(monitor.loadAverage.value(), ElementsAre(1.42, 1.31, 0.05));

    // (400 - 100) / 15 = 20 and (230 - 200) / 15 = 2 kibibytes a second.
    step({{"proc/vmstat", "pgpgin 400\npgpgout 230\n"}}, 15);
    EXPECT_EQ(monitor.pageInsRate, 20 * kibibyte);
    EXPECT_EQ(monitor.pageOutsRate, 2 * kibibyte);

    step({{"proc/meminfo", ""}});
    EXPECT_THAT(monitor.memHistory.value(), ElementsAre(0.4, 0.4));
}

TEST_F(Sampler, TakesThePressureFromStallsWhereTheKernelCountsThem)
{
    // The share is avg10 of the "some" line over 100, so 9.75 gives 0.0975. A measured zero is a
    // value, whereas an empty or unreadable file gives none, and the level then follows the
    // available memory: 90 of 1000 is short, 40 is worse.
    const std::tuple<int, QByteArray, int, std::optional<double>> cases[] = {
        // Plenty of memory used, yet nothing waits for it.
        {40, "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n", 1, 0},
        {600, "some avg10=9.75 avg60=1.00 avg300=0.20 total=8913\nfull avg10=3.00 avg60=0.00\n", 1, 0.0975},
        {600, "some avg10=12.50 avg60=1.00 avg300=0.20 total=8913\nfull avg10=3.00 avg60=0.00\n", 2, 0.125},
        {600, "some avg10=60.00 avg60=1.00\nfull avg10=10.00 avg60=0.00\n", 4, 0.6},
        // Without stall counts, a shortage alone raises the level.
        {600, "", 1, std::nullopt},
        {90, "", 2, std::nullopt},
        {40, "", 4, std::nullopt},
        {40, "some avg10=x\n", 4, std::nullopt},
    };
    for (const auto& [available, stalls, level, share] : cases) {
        step({{"proc/meminfo", meminfo(available)}, {"proc/pressure/memory", stalls}});
        EXPECT_EQ(monitor.pressure, level) << available << ' ' << stalls.data();
        EXPECT_EQ(monitor.pressurePercent.value(), share) << stalls.data();
    }
}

TEST_F(Sampler, ListsProcessesWhateverTheyCallThemselves)
{
    // A name can hold brackets itself, so it ends at the last closing one; control characters and
    // blank names are replaced. The kernel cuts names to 15 characters, and the command line
    // supplies the rest. The explicit 39 keeps the zero byte and what follows it. Processes with a
    // cut-off stat or none drop out.
    root.write({
        {"proc/10/stat", processStat("a\n1 99999 root", 500)},
        {"proc/11/stat", processStat("b) R 0, (c\x1b", 400)},
        {"proc/12/stat", processStat("  ", 300)},
        {"proc/13/stat", processStat("gnome-terminal-", 200)},
        {"proc/13/cmdline", QByteArray("/usr/libexec/gnome-terminal-server\0/tmp", 39)},
        {"proc/14/stat", "14 (ended) Z"},
        {"proc/15/comm", "gone"},
    });
    wait(monitor.refreshTopProcesses());
    const double page = getpagesize();
    EXPECT_THAT(monitor.topMemory.value(),
                ElementsAre(FieldsAre(10, "a 1 99999 root", 500 * page), FieldsAre(11, "b) R 0, (c?", 400 * page),
                            FieldsAre(12, "?", 300 * page), FieldsAre(13, "gnome-terminal-server", 200 * page)));
    EXPECT_THAT(monitor.topCPU.value(), Each(Field(&ProcessUsage::value, 0))) << "Earlier work does not count.";
}

TEST_F(Sampler, ReadsProcessesOnlyForAnOpenPanel)
{
    root.write({{"proc/10/stat", processStat("first", 1)}});
    // A close without an open must not cancel out the open that follows.
    monitor.panelClosed();
    monitor.panelOpened();
    ASSERT_TRUE(waitUntil([&] { return monitor.topCPU.value().size() == 1; }));

    step({{"proc/11/stat", processStat("second", 1)}});
    step({});
    ASSERT_TRUE(waitUntil([&] { return monitor.topCPU.value().size() == 2; }));

    // A refresh would return at once if one of the steps had started another.
    monitor.panelClosed();
    step({});
    step({});
    EXPECT_FALSE(monitor.refreshTopProcesses().isReady());
}

TEST(Processes, SkipLinesThatDoNotParse)
{
    // Values are multiplied by the second argument, 3.5 × 2 = 7, and spaces inside a name stay.
    // Left out are the line without a name, the id one above the 32-bit maximum, the message and
    // the blank line.
    const QString text = "  412  3.5 Backup Sync  Agent\n7 1.0\n2147483648 1 big\nps: no such option\n\n9 2048 x\n";
    EXPECT_THAT(SystemMonitor::parseProcesses(text, 2),
                ElementsAre(FieldsAre(412, "Backup Sync  Agent", 7), FieldsAre(9, "x", 4096)));
}

TEST(ThisMachine, AgreesWithTheKernelAndFindsANewSpinner)
{
    SystemMonitor monitor(Clock::system(), {});
    monitor.sampleStep();
    // This list is the base for the next one. The spinner starts after it, so being absent here
    // must not hide the time it uses.
    wait(monitor.refreshTopProcesses());

    struct sysinfo kernel{};
    sysinfo(&kernel);
    EXPECT_EQ(monitor.threadCount, get_nprocs());
    EXPECT_EQ(monitor.coreCount, shell("lscpu -p=socket,core | grep -v '^#' | sort -u | wc -l").trimmed().toInt());
    EXPECT_EQ(monitor.memTotal, double(kernel.totalram) * kernel.mem_unit);
    EXPECT_EQ(monitor.swapTotal, double(kernel.totalswap) * kernel.mem_unit);
    EXPECT_THAT(monitor.memFraction(), AllOf(Gt(0), Lt(1)));
    EXPECT_EQ(monitor.loadAverage.value().size(), 3);

    Background spinner("python3 -c \"open('/proc/self/comm', 'w').write('spin\\n1 999 x'); print(flush=True)\n"
                       "while True: pass\"");
    // The spinner prints only after it has renamed itself, so its name is in place once output
    // arrives.
    ASSERT_TRUE(spinner.process.waitForReadyRead());
    wait(monitor.refreshTopProcesses());
    monitor.sampleStep();
    EXPECT_THAT(monitor.topCPU.value().value(0), FieldsAre(spinner.process.processId(), "spin 1 999 x", Gt(0)));
    EXPECT_GT(monitor.cpuUser, 0);
}

TEST(Samplers, SlowDownWhenNothingShowsTheirData)
{
    using enum StatusItemKind;
    struct Case {
        QSet<StatusItemKind> items;
        bool hasWindow, screensAsleep, isLowPower;
        int system, sensors;
    };
    // Low power doubles an interval: sensors alone go from 15 and 2 to 30 and 4. Sleeping screens
    // count as if nothing were shown, even with a window open. The last row also leaves the shared
    // state at rest for the tests that follow.
    const Case cases[] = {
        {{cpu}, false, false, false, 1, 30},         {{memory}, false, false, true, 2, 60},
        {{sensors}, false, false, false, 15, 2},     {{network}, true, false, false, 1, 5},
        {{cpu, sensors}, true, true, false, 15, 30}, {{sensors}, false, false, true, 30, 4},
        {{}, false, false, false, 15, 30},
    };
    ManualClock clock;
    SystemMonitor monitor(clock, {.isDemo = true});
    monitor.start();
    for (const Case& state : cases) {
        AppState::shared().statusItems = state.items;
        AppState::shared().hasVisibleWindow = state.hasWindow;
        PowerState::shared().screensAsleep = state.screensAsleep;
        PowerState::shared().isLowPowerMode = state.isLowPower;
        settle();
        int steps = 0;
        // The notifier lives for one round of the loop, so each case counts its own steps.
        const auto counting = monitor.cpuHistory.addNotifier([&] { ++steps; });
        clock.advance(60);
        EXPECT_EQ(steps, 60 / state.system);
        EXPECT_EQ(SensorMonitor::samplerInterval(), state.sensors);
    }
    EXPECT_EQ(monitor.cpuHistory.value().size(), SystemMonitor::historyLength);
}
