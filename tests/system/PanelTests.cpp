#include "core/AppState.h"
#include "support/FakePrograms.h"
#include "support/ManualClock.h"
#include "support/Stage.h"
#include "system/Machines.h"
#include "system/views/CPUPanel.h"
#include "system/views/MemoryPanel.h"
#include "system/views/PanelKit.h"
#include "system/views/SensorsPanel.h"
#include "system/views/StatusValueImage.h"

#include <QScopedValueRollback>

using namespace pelorin;
using namespace testing;

namespace {

struct Panels : Test {
    static std::string text(Stage& stage)
    {
        settle();
        return stage.texts().join('|').toStdString();
    }

    ManualClock clock;
    SystemMonitor sys{clock, {.isDemo = true}};
};

} // namespace

TEST_F(Panels, CPUFollowsTheSampler)
{
    Stage stage(CPUPanel(sys));
    EXPECT_THAT(text(stage), HasSubstr("System|0%|User|0%|Idle|100%|HISTORY|CPU history|PROCESSES|Safari|18.4%|Xcode"));

    sys.sampleStep();
    sys.cpuSystem = 0.125;
    sys.cpuUser = 0.125;
    sys.cpuTotal = 0.25;
    sys.topCPU = {{906, "Xcode", 200}, {901, "Safari", 3}};
    EXPECT_THAT(text(stage), HasSubstr("CPU|25%|10 cores|System|13%|User|13%|Idle|75%|HISTORY|CPU history|Load average|"
                                       "1.42  1.31  1.18|PROCESSES|Xcode|200.0%|Safari|3.0%|Activity Monitor"));
}

TEST_F(Panels, MemoryFollowsTheSampler)
{
    sys.sampleStep();
    Stage stage(MemoryPanel(sys));
    EXPECT_THAT(text(stage), HasSubstr("PRESSURE|Pressure · Normal|29%|App memory|6.84 GB|Wired|2.12 GB|Compressed|"
                                       "952.3 MB|Cached files|3.4 GB|MEMORY|Wired|2.12 GB|App|6.84 GB|Compressed|"
                                       "952.3 MB|Free|6.11 GB|PROCESSES|Xcode|2.7 GB"));
    EXPECT_THAT(text(stage), HasSubstr("SWAP|430.1 MB of 2 GB|PAGES|Page ins|18.4 KB/s|Page outs|0 B/s"));

    sys.swapTotal = 0;
    sys.pressure = 2;
    EXPECT_THAT(text(stage), AllOf(HasSubstr("Pressure · Warning"), HasSubstr("SWAP|Not in use")));
    sys.pressure = 4;
    EXPECT_THAT(text(stage), HasSubstr("Pressure · Critical"));
}

TEST_F(Panels, HoldTheProcessListsOnlyWhileShown)
{
    {
        Stage first(CPUPanel(sys));
        Stage second(MemoryPanel(sys));
        EXPECT_EQ(sys.panelUsers(), 2);
        first.hide();
        EXPECT_EQ(sys.panelUsers(), 1);
        first.show();
    }
    EXPECT_EQ(sys.panelUsers(), 0);
}

TEST_F(Panels, SensorsShowWhatTheMachineHas)
{
    const std::pair<FakeRoot::Table, const char*> cases[] = {
        {{}, "TEMPERATURE|Temperature sensors aren't available on this Mac.|FANS|Fan data unavailable|Activity"},
        {intelLaptop, "TEMPERATURE|50°|CPU average|CPU hottest|55°|Battery|31°|SSD|38°|FANS|Fan 1|2310 rpm|POWER|"
                      "Total system power|12.4 W|ALL SENSORS|7 sensors"},
        {amdDesktop, "GPU|47°|GPU junction|96°|SSD|39°|FANS|Fan 1|900 rpm|Fan 2|1100 rpm|Fan 3|0 rpm|ALL SENSORS"},
        {{{"sys/class/hwmon/hwmon0/", "name=nvme|temp1_input=39000|fan1_input=0|fan2_input=0|fan3_input=0"}},
         "TEMPERATURE|–|CPU average|SSD|39°|FANS|No fans (passive cooling)"},
        {{{"sys/class/hwmon/hwmon0/", "fan1_input="}}, "FANS|Reading…"},
    };
    for (const auto& [files, expected] : cases) {
        const FakeRoot root(files);
        SensorMonitor monitor(clock, {root.path()});
        Stage stage(SensorsPanel(monitor));
        wait(monitor.refresh());
        EXPECT_THAT(text(stage), HasSubstr(expected));
    }
}

TEST_F(Panels, AllSensorsUnfold)
{
    SensorMonitor monitor(clock, {.isDemo = true});
    monitor.refresh();
    Stage stage(SensorsPanel(monitor));
    EXPECT_THAT(text(stage), AllOf(HasSubstr("Left fan|2310 rpm|Right fan|2490 rpm"), Not(HasSubstr("CPU Die"))));
    stage.click("13 sensors");
    EXPECT_THAT(text(stage), HasSubstr("CPU Die 8|50°|GPU|44°|Battery|31°|SSD|37°|SoC Sensor 1|42°"));
    stage.click("13 sensors");
    EXPECT_THAT(text(stage), Not(HasSubstr("CPU Die")));
}

TEST_F(Panels, FooterButtonsAct)
{
    {
        const FakePrograms none({});
        Stage stage(PanelFooter());
        EXPECT_FALSE(button(&stage, "Activity Monitor")->isEnabled());
    }
    QStringList requests;
    AppState& app = AppState::shared();
    const QScopedValueRollback settings(app.openSettings, pelorin::Action([&] { requests.append("settings"); }));
    const QScopedValueRollback quit(app.terminate, pelorin::Action([&] { requests.append("terminate"); }));
    const FakePrograms programs({"gnome-system-monitor"});
    Stage stage(PanelFooter());
    for (const char* name : {"Activity Monitor", "Pelorin Settings", "Quit Pelorin"})
        stage.click(name);
    EXPECT_TRUE(waitUntil([&] { return programs.hasRun("gnome-system-monitor"); }));
    EXPECT_THAT(requests, ElementsAre("settings", "terminate"));
    EXPECT_TRUE(std::exchange(app.quitRequested, false));
}

TEST(StatusValueImage, KeepsItsWidthUpToTwoDigits)
{
    const auto size = [](const char* value) { return statusValueImage("CPU", value, Qt::black, 2).size(); };
    EXPECT_EQ(size("5%"), size("47%"));
    EXPECT_EQ(size("5%").height(), 44);
    EXPECT_GT(size("100%").width(), size("88%").width());
}
