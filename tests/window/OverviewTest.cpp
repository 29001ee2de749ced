/*
 * Checks the overview window from its figures to its clicks. The fixture holds the four models
 * that the view reads, fills the monitors by hand and records each tool that the shared navigator
 * is asked to open. Two tests look only at the summary rows and tiles computed from the models;
 * the last puts the whole view on a stage, changes the models under it, then clicks and types.
 */
#include "kit/Navigator.h"
#include "support/ManualClock.h"
#include "support/Stage.h"
#include "window/Glances.h"
#include "window/InfraSummary.h"
#include "window/OverviewView.h"

#include <QTemporaryDir>

using namespace pelorin;
using testing::ElementsAre;
using testing::IsSupersetOf;

namespace {

// The clock and the folder are declared before the monitors that use them, so they are created
// first and destroyed last.
struct Overview : testing::Test {
    ManualClock clock;
    QTemporaryDir folder;
    InfraMonitor infra{{.folder = folder.path()}, clock};
    NetworkMonitor network{clock, {}};
    SystemMonitor system{clock, {.isDemo = true}};
    SensorMonitor sensors{clock, {.isDemo = true}};
    MonitorGroup group{.name = "Servers"};
    QStringList opened;

    Overview()
    {
        infra.groups = {group};
        Navigator::shared().openTool = [this](MacTool tool, const std::optional<QString>& query) {
            // Records the tool and its query, with a dash where no query was given.
            opened.append(rawValue(tool) + ' ' + query.value_or("-"));
        };
    }
    // The navigator outlives the test and its handler refers to this object, so the handler has to
    // go with it.
    ~Overview() override { Navigator::shared().openTool = {}; }

    // Adds the monitor to the list and then one result to its history. An empty ms stands for a
    // check without a response time.
    void add(const QString& name, MonitorStatus status, std::optional<double> ms, std::optional<QString> message = {})
    {
        const MonitorConfig monitor{.groupID = group.id, .name = name};
        infra.monitors = infra.monitors.value() + QList{monitor};
        infra.states.modify(monitor.id, [&](MonitorState& state) {
            state.status = status;
            state.history.append({clock.now(), status == MonitorStatus::up, ms, message});
        });
    }

    // Writes a row as name, group and either its failure or, without one, its response time.
    QStringList summary() const
    {
        QStringList lines;
        for (const MonitorSummary& row : monitorSummaries(infra))
            lines.append(row.name + '|' + row.group + '|' + row.failure.value_or(row.responseTime));
        return lines;
    }
};

} // namespace

// Both groups of rows run from slow to fast: 800 ms comes before no time at all among those down,
// and 300 before 9.96 among those up. A pending monitor gets no row. A failure without a message
// reads Down, and 9.96 is rounded to 10.0.
TEST_F(Overview, SummaryPutsTheDownFirstAndThenTheSlowest)
{
    add("quick", MonitorStatus::up, 9.96);
    add("slow", MonitorStatus::up, 300);
    add("silent", MonitorStatus::down, {}, "Timed out");
    add("late", MonitorStatus::down, 800);
    add("new", MonitorStatus::pending, {});
    EXPECT_THAT(summary(), ElementsAre("late||Down", "silent||Timed out", "slow||300 ms", "quick||10.0 ms"));

    group.paused = true;
    // The model holds its own copy of the group, so the paused one has to be assigned again. With
    // a second group present and theirs paused, the rows name their group and show a response time
    // or a dash in place of the failure. The pending monitor still counts among the five.
    infra.groups = {group, MonitorGroup()};
    EXPECT_THAT(summary().first(2), ElementsAre("late|Servers|800 ms", "silent|Servers|—"));
    EXPECT_EQ(infraGlance(infra).detail, "2 of 5 up · 2 groups");
}

TEST_F(Overview, TilesWarnAtTheirThresholds)
{
    system.coreCount = 10;
    system.threadCount = 10;
    system.cpuTotal = 0.125;
    system.memTotal = 16.0 * (1 << 30);
    system.memUsed = 8.0 * (1 << 30);
    // Sets the pressure and computes the tile at once, so one table can hold tiles for different
    // pressures.
    const auto memoryAt = [&](int pressure) {
        system.pressure = pressure;
        return memoryGlance(system);
    };
    // The colour follows the exact temperature and not the rounded one: 74.6 reads 75 °C but stays
    // plain, while 75 turns orange. Fans at 80 and 90 rpm count as off. Once one is really
    // turning, all are listed, with 1200.7 cut to 1200.
    const std::tuple<Glance, QString, Tint> cases[] = {
        {cpuGlance(system), "13%, 10 cores", Tint::primary},
        {memoryAt(2), "50%, 8 GB of 16 GB · Warning", Tint::orange},
        {memoryAt(4), "50%, 8 GB of 16 GB · Critical", Tint::red},
        {temperatureGlance({}, {}), "—, CPU average", Tint::primary},
        {temperatureGlance(74.6, {{.rpm = 80}, {.rpm = 90}}), "75 °C, CPU average · fans off", Tint::primary},
        {temperatureGlance(75, {{.rpm = 1200.7}, {.rpm = 0}}), "75 °C, CPU · fans 1200 / 0 rpm", Tint::orange},
        {temperatureGlance(90, {}), "90 °C, CPU average", Tint::red},
    };
    for (const auto& [glance, text, tint] : cases) {
        EXPECT_EQ(glance.value + ", " + glance.detail, text);
        EXPECT_EQ(glance.valueTint, tint) << text;
    }
    // Threads are named only when their number differs from the cores, which it didn't above. With
    // a load average known, its first figure joins them.
    system.threadCount = 12;
    system.loadAverage = {1.42, 1.31, 1.18};
    EXPECT_EQ(cpuGlance(system).detail, "Load 1.42 · 10 cores · 12 threads");
}

TEST_F(Overview, FollowsItsModelsAndOpensTools)
{
    Stage stage(new OverviewView(network, infra, system, sensors));
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Looking up…", "Add Monitor"}));
    network.publicIP = IPDetails{.query = "2001:db8::1"};
    add("first", MonitorStatus::up, 20);
    EXPECT_THAT(stage.texts(),
                IsSupersetOf({"Unknown location", "20 ms", "Infra Monitor: All up, 1 of 1 up · 1 group"}));
    // Brings the total to five monitors, one more than the tile has rows for, which gives the link
    // "and 1 more" that is clicked below.
    for (int count = 0; count < 4; ++count)
        add("other", MonitorStatus::down, {}, "Refused");
    EXPECT_TRUE(stage.waitForText("Refused"));

    for (const char* name :
         {"and 1 more", "Temperature: —, CPU average", "Run Speed Test", "Trace route to 8.8.8.8", "Scan my network"})
        stage.click(name);
    // Spaces alone open nothing, and spaces around an address are trimmed. The last text is the
    // same address with an x added, which is no longer an address and so goes to the domain tool.
    for (const char* typed : {"  ", " 2001:db8::1 ", "2001:db8::1x"}) {
        stage.type("Check a domain or IP", typed);
        stage.press(Qt::Key_Return);
    }
    EXPECT_THAT(opened, ElementsAre("monitor -", "device -", "speed go", "trace 8.8.8.8", "lan -", "ip 2001:db8::1",
                                    "domain 2001:db8::1x"));
}
