/*
 * Shows the panels on a stage and compares what assistive technology reads there with the figures
 * behind them. The CPU and memory tests write straight into a demo monitor, while the sensor tests
 * mostly read made-up sysfs folders through a monitor of their own. Later tests look at pixels
 * instead: the status image and the graphs are painted to an image, and the extent of their ink is
 * measured.
 */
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

// How much of the first bar on the stage is filled with the colour, along its middle.
double filledShare(Stage& stage, Tint color)
{
    settle();
    const auto widgets = stage.findChildren<QWidget*>();
    // The bar is known only by its height of 10, so another widget of that height earlier in the
    // tree would be measured instead. Without a bar the result is -1, which no expected share
    // comes near.
    const auto bar = std::ranges::find_if(widgets, [](QWidget* widget) { return widget->height() == 10; });
    if (bar == widgets.end())
        return -1;
    const QImage image = (*bar)->grab().toImage();
    int filled = 0;
    // Counts exact matches of the colour only, so smoothed pixels at the ends are left out and the
    // callers allow a tolerance of 0.02.
    for (int x = 0; x < image.width(); ++x)
        filled += image.pixel(x, image.height() / 2) == color.color().rgb();
    return double(filled) / image.width();
}

// The clock is declared before the monitor that is built on it, so it is destroyed after it. The
// texts are joined into one string, so a single expected substring checks their order and that
// nothing stands between them.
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
    EXPECT_THAT(text(stage), HasSubstr("System, 0%|System|0%|User, 0%|User|0%|Idle, 100%|Idle|100%|HISTORY|CPU history|"
                                       "PROCESSES|Firefox, 18.4%|Firefox|18.4%|Builder"));

    // The figures are set after the step, so that it cannot write over them. 0.125 is 12.5%, shown
    // as 13% for both System and User, while Idle comes from the total: 1 - 0.25 is 75%. A process
    // may go above 100%, as Builder does.
    sys.sampleStep();
    sys.cpuSystem = 0.125;
    sys.cpuUser = 0.125;
    sys.cpuTotal = 0.25;
    sys.topCPU = {{906, "Builder", 200}, {901, "Firefox", 3}};
    EXPECT_THAT(text(stage),
                HasSubstr("CPU|CPU load, 25%, 10 cores · 12 threads|25%|10 cores · 12 threads|System, 13%|System|13%|"
                          "User, 13%|User|13%|Idle, 75%|Idle|75%|HISTORY|CPU history|Load average, 1.42, 1.31, 1.18|"
                          "Load average|1.42  1.31  1.18|PROCESSES|Builder, 200.0%|Builder|200.0%|"
                          "Firefox, 3.0%|Firefox|3.0%|System Monitor"));

    // A virtual machine's stolen time is neither busy nor idle.
    sys.cpuStolen = 0.2;
    // Idle gives up the stolen share, 1 - 0.25 - 0.2 = 0.55, and System and User stay as they
    // were.
    sys.hasStolenTime = true;
    EXPECT_THAT(text(stage), HasSubstr("System, 13%|System|13%|User, 13%|User|13%|Stolen, 20%|Stolen|20%|Idle, 55%|"
                                       "Idle|55%|HISTORY"));
}

TEST_F(Panels, MemoryFollowsTheSampler)
{
    sys.sampleStep();
    Stage stage(MemoryPanel(sys));
    // Each reading is named by its label and value, before the texts that show them.
    EXPECT_THAT(text(stage),
                HasSubstr("PRESSURE|Memory pressure, Normal, 0%|Pressure · Normal|0%|Used, 62%|Used|62%|"
                          "App memory, 6.84 GB|App memory|6.84 GB|Kernel, 2.12 GB|Kernel|2.12 GB|"
                          "Compressed, 952.3 MB|Compressed|952.3 MB|Cached files, 3.4 GB|Cached files|3.4 GB|MEMORY|"
                          "Kernel, 2.12 GB|Kernel|2.12 GB|App, 6.84 GB|App|6.84 GB|Compressed, 952.3 MB|"
                          "Compressed|952.3 MB|Available, 6.11 GB|Available|6.11 GB|PROCESSES|Builder, 2.7 GB|"
                          "Builder|2.7 GB"));
    EXPECT_THAT(text(stage), HasSubstr("SWAP|Swap, 430.1 MB of 2 GB|430.1 MB of 2 GB|PAGES|Page ins, 18.4 KB/s|"
                                       "Page ins|18.4 KB/s|Page outs, 0 B/s|Page outs|0 B/s"));

    // A total of zero means that there is no swap, which the panel says in words instead of "0 B
    // of 0 B".
    sys.swapTotal = 0;
    // The level and the percentage are separate fields: the title turns to Warning while the
    // figure stays at 0%.
    sys.pressure = 2;
    EXPECT_THAT(text(stage), AllOf(HasSubstr("Memory pressure, Warning, 0%|Pressure · Warning"),
                                   HasSubstr("SWAP|Swap, Not in use|Not in use")));
    // 4 is the critical level here. The 31% beside it comes from pressurePercent, and Used keeps
    // its own 62%.
    sys.pressure = 4;
    sys.pressurePercent = 0.314;
    EXPECT_THAT(text(stage), HasSubstr("Memory pressure, Critical, 31%|Pressure · Critical|31%|Used, 62%|Used|62%"));
    // The bar shows the figure beside its title, not the memory used.
    EXPECT_NEAR(filledShare(stage, Tint::red), 0.314, 0.02);
    // Without the kernel's stall counts, the level is that of the memory left.
    sys.pressurePercent = std::nullopt;
    // 38% is what 62% used leaves. The level is still Critical, since pressure has stayed at 4.
    EXPECT_THAT(text(stage),
                HasSubstr("Available memory, Critical, 38%|Available memory · Critical|38%|Used, 62%|Used|62%"));
    EXPECT_NEAR(filledShare(stage, Tint::red), 0.38, 0.02);
}

// A shown panel counts as one user of the monitor. Hiding it must give that up just as destroying
// it does, or the count would never return to zero.
TEST_F(Panels, HoldTheProcessListsOnlyWhileShown)
{
    {
        Stage first(CPUPanel(sys));
        Stage second(MemoryPanel(sys));
        EXPECT_EQ(sys.panelUsers(), 2);
        first.hide();
        EXPECT_EQ(sys.panelUsers(), 1);
        // Shown again, so that the end of the block destroys two visible panels and the zero below
        // covers destruction without a hide before it.
        first.show();
    }
    EXPECT_EQ(sys.panelUsers(), 0);
}

TEST_F(Panels, SensorsShowWhatTheMachineHas)
{
    // Each expected text is only a part of what the panel reads out, so a case can leave out what
    // it is not about. Fans that all stand at 0 rpm are read as passive cooling, a fan file
    // without a number leaves "Reading…", and no files at all give the messages that nothing is
    // available.
    const std::pair<FakeRoot::Table, const char*> cases[] = {
        {{},
         "TEMPERATURE|Temperature sensors aren't available on this computer.|Temperature sensors aren't available on "
         "this computer.|FANS|Fan data unavailable|Fan data unavailable|System"},
        {intelLaptop, "TEMPERATURE|CPU average, 50 °C|50 °C|CPU average|CPU hottest, 55 °C|CPU hottest|55 °C|"
                      "Battery, 31 °C|Battery|31 °C|SSD, 38 °C|SSD|38 °C|FANS|Fan 1, 2310 rpm|Fan 1|2310 rpm|POWER|"
                      "Total system power, 12.4 W|Total system power|12.4 W|ALL SENSORS|Show 7 sensors|7 sensors"},
        {amdDesktop,
         "GPU, 47 °C|GPU|47 °C|GPU junction, 96 °C|GPU junction|96 °C|SSD, 39 °C|SSD|39 °C|FANS|"
         "Fan 1, 900 rpm|Fan 1|900 rpm|Fan 2, 1100 rpm|Fan 2|1100 rpm|Fan 3, 0 rpm|Fan 3|0 rpm|ALL SENSORS"},
        {{{"sys/class/hwmon/hwmon0/", "name=nvme|temp1_input=39000|fan1_input=0|fan2_input=0|fan3_input=0"}},
         "TEMPERATURE|CPU average, no reading|–|CPU average|SSD, 39 °C|SSD|39 °C|FANS|No fans (passive cooling)"},
        {{{"sys/class/hwmon/hwmon0/", "fan1_input="}}, "FANS|Reading…"},
        // Two fans are named as their chip names them, not by where they might sit.
        {{{"sys/class/hwmon/hwmon0/", "name=dell_smm|fan1_label=Processor Fan|fan1_input=2100|fan2_input=1900"}},
         "FANS|Processor Fan, 2100 rpm|Processor Fan|2100 rpm|Fan 2, 1900 rpm|Fan 2|1900 rpm|"},
    };
    for (const auto& [files, expected] : cases) {
        const FakeRoot root(files);
        SensorMonitor monitor(clock, {root.path()});
        // The panel is built before the refresh is awaited, so it has to take up readings that
        // arrive later.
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
    EXPECT_THAT(text(stage), AllOf(HasSubstr("Fan 1, 2310 rpm|Fan 1|2310 rpm"), Not(HasSubstr("Package id 0"))));
    // The click looks the button up by name and throws when there is none, so this also checks the
    // count of 14. The click on "Hide 14 sensors" below likewise proves that the name has changed.
    stage.click("Show 14 sensors");
    EXPECT_THAT(text(stage), AllOf(HasSubstr("Core 0, 48 °C|Core 0|48 °C|Core 4, 50 °C|Core 4|50 °C"),
                                   HasSubstr("Core 15, 47 °C|Core 15|47 °C|Package id 0, 51 °C|Package id 0|51 °C"),
                                   HasSubstr("Wi-Fi, 41 °C|Wi-Fi|41 °C")));
    stage.click("Hide 14 sensors");
    EXPECT_THAT(text(stage), Not(HasSubstr("Package id 0")));
}

TEST_F(Panels, FooterButtonsAct)
{
    {
        // With no programs on the search path there is nothing to open, so the button keeps its
        // general name and is disabled. The end of the block restores the path before the next
        // programs are set up.
        const FakePrograms none({});
        Stage stage(PanelFooter());
        EXPECT_FALSE(button(&stage, "System Monitor")->isEnabled());
    }
    // Declared before the rollbacks, because the actions they install refer to this list. AppState
    // is shared by the whole test program, so its own actions have to be put back at the end.
    QStringList requests;
    AppState& app = AppState::shared();
    const QScopedValueRollback settings(app.openSettings, pelorin::Action([&] { requests.append("settings"); }));
    const QScopedValueRollback quit(app.terminate, pelorin::Action([&] { requests.append("terminate"); }));
    const FakePrograms programs({"gnome-system-monitor"});
    // The button is called as the desktop's menu calls the program that it opens.
    const FakeRoot entries(
        {{"applications/monitor.desktop", "[Desktop Entry]\nName=Usage\nExec=gnome-system-monitor\n"}});
    // The made-up entries are in place only while the footer is built, and the button must still
    // be called "Usage" when it is clicked afterwards.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", entries.path().toUtf8());
    Stage stage(PanelFooter());
    qputenv("XDG_DATA_HOME", dataHome);
    for (const char* name : {"Usage", "Pelorin Settings", "Quit Pelorin"})
        stage.click(name);
    // The program runs as a process of its own and leaves its note in its own time, so this has to
    // wait, whereas the two requests are recorded during the clicks.
    EXPECT_TRUE(waitUntil([&] { return programs.hasRun("gnome-system-monitor"); }));
    EXPECT_THAT(requests, ElementsAre("settings", "terminate"));
    // Reads the flag and clears it in one go, since the rollbacks above do not cover it and a
    // later test would find it set.
    EXPECT_TRUE(std::exchange(app.quitRequested, false));
}

TEST(StatusValueImage, KeepsItsWidthUpToTwoDigits)
{
    // Drawn at twice the scale, so the 22 points of height become 44 pixels. One and two digits
    // must take the same width, or the image would change size whenever the value passes 10%.
    const auto size = [](const char* value) { return statusValueImage("CPU", value, Qt::black, 2).size(); };
    EXPECT_EQ(size("5%"), size("47%"));
    EXPECT_EQ(size("5%").height(), 44);
    EXPECT_GT(size("100%").width(), size("88%").width());
}

namespace {

// The inked rows and columns of a part of an image, in pixels: those more opaque than the faintest.
QRect inked(const QImage& image, const QRect& part, int faintest = 0)
{
    // Stays invalid when nothing is inked, which callers test with isValid. Otherwise it grows to
    // hold each inked pixel: (3, 5) and (7, 2) give columns 3 to 7 and rows 2 to 5.
    QRect found;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) > faintest)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

} // namespace

TEST(StatusValueImage, TheCaptionIsLegibleBesideTheValue)
{
    // Not the pale edges that smoothing adds.
    constexpr int faintest = 96;
    for (const QString caption : {"SEN", "MEM", "CPU"}) {
        // The caption drawn without a value shows where its letters end, which is where the search
        // for the value starts in the second image.
        const QImage alone = statusValueImage(caption, "", Qt::black, 1);
        const QImage both = statusValueImage(caption, "88%", Qt::black, 1);
        const QRect letters = inked(alone, alone.rect(), faintest);
        ASSERT_TRUE(letters.isValid()) << caption;
        EXPECT_GE(letters.height(), 8) << caption;
        EXPECT_LE(letters.right(), alone.width()) << caption;
        // The value stands after the caption, its capitals on the same baseline and within the 22 points.
        const QRect figure = inked(both, both.rect().adjusted(letters.right() + 2, 0, 0, 0), faintest);
        ASSERT_TRUE(figure.isValid()) << caption;
        // If the letters end at column 20, the search starts at 22 and the figure may start at 23
        // at the earliest.
        EXPECT_GE(figure.left(), letters.right() + 3) << caption;
        EXPECT_NEAR(figure.bottom(), letters.bottom(), 1) << caption;
        EXPECT_GE(figure.top(), 2) << caption;
        // Of the rows 0 to 21, the two at the top and the two at the bottom stay free.
        EXPECT_LE(figure.bottom(), 19) << caption;
        // The value beside it must neither move nor cut the caption.
        EXPECT_EQ(inked(both, QRect(0, 0, letters.right() + 1, 22), faintest), letters) << caption;
    }
}

namespace {

QImage painted(const View& view, QSize size)
{
    QWidget* widget = view.widget();
    widget->resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Draws the children without the window background, so what the view does not paint stays
    // transparent. The ink measurements depend on that.
    widget->render(&image, {}, {}, QWidget::DrawChildren);
    delete widget;
    return image;
}

} // namespace

TEST(PanelKit, GraphsAndBarsKeepTheirFractionsBetweenNothingAndAll)
{
    const QSize graph(90, 44);
    const QList<double> thirty(30, 0.5);
    // The newest value at the right edge, the older ones leftwards: 30 of 90 cover the right third.
    const QRect recent = inked(painted(UsageGraph(thirty, 90, Tint::blue), graph), QRect({}, graph));
    // One value takes one column here, so 30 values fill columns 60 to 89, and one more is allowed
    // for smoothing.
    EXPECT_GE(recent.left(), 59);
    EXPECT_EQ(recent.right(), 89);
    // Above 1 counts as 1, which reaches 4 points below the top; below 0 and not a number count as 0.
    const auto highest = [&](QList<double> values) {
        return inked(painted(UsageGraph(values, 90, Tint::blue), graph), QRect({}, graph)).top();
    };
    EXPECT_EQ(highest({1.7, 1.7}), highest({1, 1}));
    EXPECT_NEAR(highest({1, 1}), 4, 1);
    // Row 42 of 0 to 43 is next to the bottom edge, so these values leave at most a thin line
    // there.
    EXPECT_GE(highest({-0.2, std::nan(""), 0}), 42);
    // An empty history paints nothing at all, not even that line.
    EXPECT_FALSE(inked(painted(UsageGraph(QList<double>(), 90, Tint::blue), graph), QRect({}, graph)).isValid());

    const QSize bar(100, 10);
    const auto bars = [&](const QList<BarSegment>& segments) { return painted(StackedBar(segments), bar); };
    EXPECT_EQ(bars({{1.5, Tint::red}}), bars({{1, Tint::red}}));
    // A negative share takes no room, so the blue segment after it starts where it would after a
    // share of 0.
    EXPECT_EQ(bars({{-0.3, Tint::red}, {0.5, Tint::blue}}), bars({{0, Tint::red}, {0.5, Tint::blue}}));
    // Shows that the fraction does change the picture. Without this, a bar that painted nothing
    // would pass the comparisons above.
    EXPECT_NE(bars({{0.5, Tint::blue}}), bars({{0.6, Tint::blue}}));
}
