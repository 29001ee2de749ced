/*
 * Drives the status strip, its panels and its label images through real widgets, with a hand-moved
 * clock and monitors whose properties the tests set directly. A StatusBarController built on the
 * shared sources shows the strip once started; clicks, shortcuts and settings then open, swap or
 * remove panels. The window system and the bindings answer later, so most checks wait for a state
 * instead of reading it at once. AppState is shared by the whole process, so what a test changes
 * there has to be put back before the next one runs.
 */
#include "app/menu-bar/LabelImage.h"
#include "app/menu-bar/MenuBarPanel.h"
#include "app/menu-bar/SquareLabel.h"
#include "app/menu-bar/StatusBarController.h"
#include "kit/Button.h"
#include "kit/FlagBadge.h"
#include "kit/Navigator.h"
#include "kit/Stacks.h"
#include "support/ManualClock.h"
#include "support/Stage.h"

#include <QClipboard>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace pelorin {

namespace {

using enum StatusItemKind;
using testing::Contains;
using testing::IsSupersetOf;
using testing::Not;

// The sources refer to the members above them, which is why a value that a test sets on a monitor
// or on the list of monitors that are down reaches labels and panels. Members are built in the
// order of declaration, so the sources have to stay last.
class MenuBarTest : public testing::Test {
protected:
    // Runs while the monitors still exist, so that work still queued by a test is done before the
    // objects it may use are gone.
    ~MenuBarTest() override { settle(); }

    // A hidden window counts as absent, so null stands both for a window never made and for one
    // just closed. The tests use that to wait for an end as well as for a start.
    static QWidget* shownWindow(const QString& title)
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto found = std::ranges::find_if(
            windows, [&](QWidget* each) { return each->isVisible() && each->windowTitle() == title; });
        return found == windows.end() ? nullptr : *found;
    }
    static QWidget* strip() { return shownWindow("Pelorin Strip"); }
    static QWidget* panel() { return shownWindow("Pelorin Panel"); }

    ManualClock clock;
    NetworkMonitor monitor{clock, NetworkSources::system()};
    ProcessMonitor processes{clock};
    SystemMonitor system{clock, {}};
    SensorMonitor sensorMonitor{clock, {}};
    QProperty<QStringList> down;
    StatusSources sources{monitor, processes, system, sensorMonitor, down};
};

TEST_F(MenuBarTest, LabelsFollowTheReadingsAndTheSettings)
{
    AppState::shared().hasTemperatureSensor = true;
    // A failed ASSERT returns from the test at once; the guard resets the shared value on that way
    // out too.
    const auto forget = qScopeGuard([] { AppState::shared().hasTemperatureSensor = std::nullopt; });
    StatusBarController controller(clock, sources);
    controller.start();
    ASSERT_TRUE(waitUntil(strip));
    // Only the last four texts are compared, in order. No sensor has been read yet, so the
    // temperature is a dash, while the other items start from zero.
    EXPECT_EQ(
        shownTexts(strip()).mid(shownTexts(strip()).size() - 4),
        (QStringList{"Pelorin: upload 0 B/s, download 0 B/s", "CPU temperature – °C", "Memory 0% used", "CPU 0%"}));

    monitor.upRate = 2'500'000;
    system.cpuTotal = 0.125;
    system.memTotal = 8;
    system.memUsed = 6;
    down = QStringList{"Router", "Shop"};
    // The new texts are looked for after the clock has moved. They show 2,500,000 as 2.50 MB/s, 6
    // of 8 as 75% and 0.125, which is 12.5%, rounded up to 13%.
    clock.advance(1.25);
    EXPECT_THAT(shownTexts(strip()), IsSupersetOf({"Pelorin: upload 2.50 MB/s, download 0 B/s, 2 monitors down",
                                                   "Memory 75% used", "CPU 13%"}));

    // Opens the CPU panel, so that switching its item off below has a panel to take away.
    controller.clicked(cpu);
    const int width = strip()->width();
    {
        // The string "no" is not the boolean false: the memory item stays on, and the expected set
        // still holds it. Only the CPU item leaves and makes the strip narrower.
        const ScopedSetting off("menuBarCPU", false), mistyped("menuBarMemory", "no");
        ASSERT_TRUE(waitUntil([&] { return strip()->width() < width; }));
        EXPECT_EQ(AppState::shared().statusItems.value(), (QSet{network, sensors, memory}));
        EXPECT_FALSE(panel());

        // With the CPU setting of the enclosing block still in force, all four items are now off,
        // and the strip itself goes. At the end of the block the settings return, and the strip
        // has to come back at its former width.
        const ScopedSetting first("menuBarNetwork", false), second("menuBarSensors", false),
            third("menuBarMemory", false);
        ASSERT_TRUE(waitUntil([] { return !strip(); }));
    }
    EXPECT_TRUE(waitUntil([&] { return strip() && strip()->width() == width; }));
}

// An item that would wait for ever for its first reading is off unless the user switches it on.
TEST_F(MenuBarTest, TheSensorsItemComesWithATemperatureSensor)
{
    const auto forget = qScopeGuard([] { AppState::shared().hasTemperatureSensor = std::nullopt; });
    StatusBarController controller(clock, sources);
    controller.start();
    const auto items = [] { return AppState::shared().statusItems.value(); };
    // Nobody has yet said whether there is a temperature sensor, and that counts as no for the
    // default.
    ASSERT_TRUE(waitUntil([&] { return items() == QSet{network, memory, cpu}; }));

    AppState::shared().hasTemperatureSensor = false;
    // The expected set is the one already there, so waiting for it would succeed before the change
    // had any effect. The queued work is run first instead.
    settle();
    EXPECT_EQ(items(), (QSet{network, memory, cpu}));
    {
        const ScopedSetting on("menuBarSensors", true);
        EXPECT_TRUE(waitUntil([&] { return items() == QSet{network, sensors, memory, cpu}; }));
    }
    EXPECT_TRUE(waitUntil([&] { return items() == QSet{network, memory, cpu}; }));

    AppState::shared().hasTemperatureSensor = true;
    EXPECT_TRUE(waitUntil([&] { return items() == QSet{network, sensors, memory, cpu}; }));
    {
        // The user's choice wins in both directions: above, it showed the item without a sensor;
        // here it hides the item although there is one.
        const ScopedSetting off("menuBarSensors", false);
        EXPECT_TRUE(waitUntil([&] { return items() == QSet{network, memory, cpu}; }));
    }
}

TEST_F(MenuBarTest, TheNetworkLabelCarriesTheFlagAndTheDot)
{
    // Drawn at a scale of 2 and halved, so the width is in the same units as labelWidth().
    const auto width = [&] { return statusImage(statusLabel(network, sources), 2).width() / 2; };
    monitor.publicIP = IPDetails{.query = "198.51.100.1"};
    EXPECT_EQ(width(), labelWidth());
    // The flag takes 26 more: 22 for the picture and a gap of 4 before it. An address without a
    // country code, as above, adds nothing.
    monitor.publicIP = IPDetails{.countryCode = "DE"};
    EXPECT_EQ(width(), labelWidth() + 26);

    // The dot widens the label by another 4, from 26 to 30, so its pixel 3 from the right end lies
    // beyond the flag's 26.
    down = QStringList{"Router"};
    EXPECT_EQ(width(), labelWidth() + 30);
    EXPECT_EQ(statusImage(statusLabel(network, sources), 1).pixelColor(width() - 3, 5), Tint::red.color());
    EXPECT_EQ(squareImage(statusLabel(network, sources), 1).pixelColor(19, 3), Tint::red.color());

    // With speeds and flag off nothing is left to write, and the label falls back to the symbol.
    // The badge stays, because a monitor is still down.
    const ScopedSetting noSpeeds("menuBarShowSpeeds", false), noFlag("menuBarShowFlag", false);
    EXPECT_EQ(statusLabel(network, sources), (StatusLabel{.form = StatusLabel::Form::symbol, .isBadged = true}));
}

// The tray's square gives the caption the upper half and the value the lower one, each letter 8 pixels high or more.
TEST(StatusLabels, TheSquareFormIsLegible)
{
    const QImage square = squareImage({.form = StatusLabel::Form::value, .first = "MEM", .second = "75%"}, 1);
    // Gives the rows, from top to bottom, that hold at least one light pixel. The first and last
    // of them bound the letters, so a gap within a letter does not lower the height: rows 1 to 8
    // make 8 - 1 + 1 = 8.
    const auto inkedRows = [&](int top, int bottom) {
        QList<int> rows;
        for (int y = top; y <= bottom; ++y) {
            for (int x = 0; x < square.width(); ++x) {
                if (square.pixelColor(x, y).lightness() > 128) {
                    rows.append(y);
                    break;
                }
            }
        }
        return rows;
    };
    const QList<int> caption = inkedRows(0, 10);
    const QList<int> value = inkedRows(11, 21);
    // Asking an empty list for its first or last row is not allowed, so a half without ink ends
    // the test here.
    ASSERT_FALSE(caption.isEmpty() || value.isEmpty());
    EXPECT_GE(caption.last() - caption.first() + 1, 8);
    EXPECT_GE(value.last() - value.first() + 1, 8);
}

// The flag sets draw ZZ, the code of no country, as an empty outline: it is shown as the letters of a code without a
// picture are, on the box that a flag in no font has.
TEST(StatusLabels, AFlagWithoutAPictureShowsItsLetters)
{
    const auto flagArea = [](const char* code) {
        // Cuts out the flag alone, which starts 4 past the speeds, so that the comparison is not
        // swayed by the rest of the label.
        return labelImage(flagEmoji(code), "0 B/s", "0 B/s", 1).copy({labelWidth() + 4, 3, 22, 16});
    };
    EXPECT_EQ(FlagBadge::image(flagEmoji("zz")), nullptr);
    // The pixel near the left edge shows the box, equal for both codes; the whole areas have to
    // differ, because the letters on the box do.
    EXPECT_EQ(flagArea("zz").pixelColor(3, 8), flagArea("xk").pixelColor(3, 8));
    EXPECT_NE(flagArea("zz"), flagArea("xk"));
}

TEST_F(MenuBarTest, ClosedPanelsLeaveNothingBehind)
{
    StatusBarController controller(clock, sources);
    controller.start();
    ASSERT_TRUE(waitUntil(strip));
    // Counted with the strip already up, so that whatever is left over at the end belongs to the
    // panels.
    const qsizetype widgets = QApplication::allWidgets().size();

    // Each click falls on another item than the one before, so a panel is replaced while open. The
    // one that goes has to give up its monitor as the next takes its own: users() is 1 for the
    // network panel and 0 for the others.
    for (const StatusItemKind kind : {network, cpu, memory, sensors, network, memory}) {
        controller.clicked(kind);
        EXPECT_EQ(processes.users(), kind == network);
        EXPECT_EQ(system.panelUsers(), kind == cpu || kind == memory);
    }
    // A second click on the item whose panel is open closes it, and no monitor has a panel user
    // left.
    controller.clicked(memory);
    EXPECT_EQ(processes.users() + system.panelUsers(), 0);
    EXPECT_TRUE(waitUntil([&] { return QApplication::allWidgets().size() == widgets; }));
}

TEST_F(MenuBarTest, APanelAnswersTheWindowKeys)
{
    int quits = 0;
    // The action that the application quits by is replaced with a counter for the length of the
    // test, then put back.
    const QScopedValueRollback quit(AppState::shared().quitByKey, Action([&] { ++quits; }));
    StatusBarController controller(clock, sources);
    controller.start();
    ASSERT_TRUE(waitUntil(strip));
    // A click on the item of an open panel would close it, so this is called only when none is
    // open. It waits for the panel to be active, since the shortcuts are sent to its window.
    const auto openPanel = [&] {
        controller.clicked(memory);
        return waitUntil([] { return panel() && panel()->isActiveWindow(); });
    };

    ASSERT_TRUE(openPanel());
    QTest::keyClick(panel()->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([] { return !panel(); }));
    EXPECT_EQ(quits, 0);
    ASSERT_TRUE(openPanel());
    QTest::keyClick(panel()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
}

// Gives the name that a screen reader would be told, or an empty string when no widget has the
// focus.
QString focusedName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name) : QString();
}

// The names that the Tab key reaches in the window that has the focus, from the focused one round to it again.
QStringList tabThrough()
{
    QStringList names;
    const QWidget* first = QApplication::focusWidget();
    // The focus must be on a widget when this starts. It ends there again, so the first name is
    // the one focused at the start; the limit of 100 ends the walk if the focus never comes round.
    do {
        names.append(focusedName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    } while (QApplication::focusWidget() != first && names.size() < 100);
    return names;
}

// For readings whose figures depend on the machine, where only the label can be known beforehand.
testing::Matcher<QString> startsWith(const QString& start)
{
    return testing::Truly([start](const QString& name) { return name.startsWith(start); });
}

TEST_F(MenuBarTest, AKeyOpensEachPanelWithItsReadingsInReachAndEscGivesTheFocusBack)
{
    using Names = std::vector<testing::Matcher<QString>>;
    AppState::shared().hasTemperatureSensor = true;
    const auto forget = qScopeGuard([] { AppState::shared().hasTemperatureSensor = std::nullopt; });
    // Demo readings give fixed figures, such as 47 °C, that the table below can name exactly.
    SensorMonitor demoSensors{clock, {.isDemo = true}};
    demoSensors.refresh();
    StatusBarController controller(clock, {monitor, processes, system, demoSensors, down});
    controller.start();
    ASSERT_TRUE(waitUntil(strip));
    // The focus is put on the second button, so that a return to merely the first widget of the
    // window would be noticed.
    Stage stage(Row{Button{"First", [] {}}, Button{"Earlier", [] {}}});
    QWidget* earlier = button(&stage, "Earlier");
    earlier->setFocus(Qt::TabFocusReason);

    // For each panel: what has the focus on opening, and names that the Tab key must reach. Others
    // may come between them, since the order is not compared.
    const struct {
        StatusItemKind kind;
        testing::Matcher<QString> first;
        Names readings;
    } cases[] = {
        {network, QString("Public IP, Looking up…"),
         Names{QString("Pelorin Settings"), QString("IPv4 address, 192.168.77.10"), startsWith("Connection, "),
               QString("Peak upload, 0 B/s"), QString("Download, 0 B/s"), QString("No other interfaces"),
               QString("Measuring…"), QString("Pelorin")}},
        {sensors, QString("CPU average, 47 °C"),
         Names{QString("CPU hottest, 51 °C"), QString("SSD, 37 °C"), QString("Fan 1, 2310 rpm"),
               QString("Total system power, 12.4 W"), QString("Show 14 sensors"), QString("Quit Pelorin")}},
        // Without the kernel's stall counts the level is that of the memory left.
        {memory, QString("Available memory, Normal, 100%"),
         Names{startsWith("App memory, "), startsWith("Available, "), QString("Swap, Not in use"),
               QString("Page outs, 0 B/s"), QString("Quit Pelorin")}},
        {cpu, startsWith("CPU load, 0%, "), Names{QString("System, 0%"), QString("User, 0%"), QString("Idle, 100%")}},
    };
    for (const auto& each : cases) {
        const std::string kind = rawValue(each.kind).toStdString();
        ASSERT_TRUE(controller.openPanelByKey(each.kind)) << kind;
        // An active panel is not enough: the focus has to have moved from the panel itself to
        // something within it, where the keys below are sent.
        ASSERT_TRUE(waitUntil([] {
            return panel() && panel()->isActiveWindow() && QApplication::focusWidget() != panel() &&
                   QApplication::focusWidget()->window() == panel();
        })) << kind;
        EXPECT_THAT(focusedName(), each.first) << kind;
        // The walk ends where it began, so Down must lead to the second name and Up back to the
        // first.
        const QStringList names = tabThrough();
        EXPECT_THAT(names, IsSupersetOf(each.readings)) << kind;
        // An empty name would be a stop that a screen reader has nothing to say about.
        EXPECT_THAT(names, Not(Contains(QString()))) << kind;

        // The arrow keys go as Tab and Shift+Tab do. A reading's figure may have changed since Tab passed it.
        const auto label = [](const QString& name) { return name.section(',', 0, 0); };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(label(focusedName()), label(names.value(1))) << kind;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(label(focusedName()), label(names.value(0))) << kind;

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !panel() && stage.isActiveWindow(); })) << kind;
        EXPECT_EQ(QApplication::focusWidget(), earlier) << kind;
    }

    // A monitor that is down is told first.
    down = QStringList{"Router"};
    ASSERT_TRUE(controller.openPanelByKey(network));
    EXPECT_TRUE(waitUntil([] { return panel() && panel()->isActiveWindow() && focusedName() == "Router is down"; }))
        << focusedName().toStdString();
    down = QStringList();

    // Ctrl+3 in one panel opens another, and Esc then goes back to where the first one took the focus from.
    ASSERT_TRUE(controller.openPanelByKey(cpu));
    ASSERT_TRUE(waitUntil([] { return panel() && panel()->isActiveWindow(); }));
    // The network panel was still open when the CPU one replaced it, so this is the third in a
    // row, and Esc must still lead back to the button on the stage.
    QTest::keyClick(panel()->windowHandle(), Qt::Key_3, Qt::ControlModifier);
    ASSERT_TRUE(
        waitUntil([] { return panel() && panel()->isActiveWindow() && focusedName().startsWith("Available memory"); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !panel() && QApplication::focusWidget() == earlier; }));

    const ScopedSetting off("menuBarCPU", false);
    EXPECT_TRUE(waitUntil([] { return !hasStatusItem(cpu); }));
    // An item that is switched off has no panel to open: the call says so by returning false.
    EXPECT_FALSE(controller.openPanelByKey(cpu));
    EXPECT_FALSE(panel());
}

// The panel keeps 6 pixels from the item and from the edges of the area, which spans 0 to 1000
// across and 30 to 730 down. Below the strip: 30 + 29 + 6 = 65, and at its right end 1000 - 300 -
// 6 = 694. Above the low bar: 680 - 400 - 6 = 274. If the panel is wider than the area, the right
// margin is kept and the left side runs out: 1000 - 1100 - 6 = -106.
TEST(PanelPosition, IsBesideTheItemAndOnScreen)
{
    const QRect area(0, 30, 1000, 700);
    const struct {
        const char* what;
        QRect anchor;
        QSize size;
        QPoint expected;
    } cases[] = {
        {"a bar at the top", {200, 9, 28, 28}, {300, 400}, {200, 36}},
        {"a bar at the bottom", {200, 725, 28, 28}, {300, 400}, {200, 324}},
        {"the strip, at the right end", {900, 30, 60, 29}, {300, 400}, {694, 65}},
        {"a floating bar, low", {200, 680, 28, 28}, {300, 400}, {200, 274}},
        {"a bar at the left", {-30, 350, 28, 28}, {300, 400}, {6, 324}},
        {"wider than the screen", {0, 0, 28, 28}, {1100, 400}, {-106, 36}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(panelPosition(each.anchor, each.size, area), each.expected) << each.what;
}

TEST_F(MenuBarTest, TheNetworkPanelTellsOfTheAddress)
{
    Stage stage(MenuBarPanel(sources, [] {}));
    EXPECT_TRUE(stage.shows("Looking up…"));
    monitor.publicIPError = true;
    EXPECT_TRUE(stage.waitForText("Lookup failed · retrying"));
    monitor.isOnline = false;
    // Being offline takes the place of the failed lookup, and it is told in two places of the
    // panel.
    EXPECT_TRUE(waitUntil([&] { return stage.texts().count("Offline") == 2; }));

    // The empty city leaves just the country, a proxy is shown as a VPN, and no map is offered for
    // this record.
    monitor.publicIP = IPDetails{.query = "198.51.100.7", .country = "Peru", .city = "", .org = "Andes", .proxy = true};
    ASSERT_TRUE(stage.waitForText("198.51.100.7"));
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Peru", "Andes", "VPN"}));
    EXPECT_THAT(stage.texts(), Not(Contains("Map")));
    // A click on the address copies it to the clipboard.
    stage.click("Public IP, 198.51.100.7");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "198.51.100.7");
}

TEST_F(MenuBarTest, TheNetworkPanelListsServicesProcessesAndOutages)
{
    int closings = 0;
    Stage stage(MenuBarPanel(sources, [&] { ++closings; }));
    ASSERT_TRUE(stage.waitForText("Ethernet"));
    EXPECT_THAT(stage.texts(), IsSupersetOf({"192.168.77.10", "No other interfaces", "Measuring…"}));

    monitor.wifiSSID = "Attic";
    monitor.wifiRSSI = -52;
    monitor.wifiTxRate = 866.7;
    // Added to the services already found, so that the Ethernet one stays. The new one has no
    // interface and is listed as not connected.
    monitor.services = monitor.services.value() + QList<NetService>{{.serviceID = "1", .name = "Office VPN"}};
    processes.top = QList<ProcessTraffic>{{7, "<b>backup", 48'000, 900}};
    down = QStringList{"Router"};
    ASSERT_TRUE(stage.waitForText("Router is down"));
    // The rate 866.7 is cut to 866, not rounded, and a process name that looks like markup appears
    // letter for letter.
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Attic", "Signal -52 dBm · 866 Mbps", "Office VPN", "Not connected",
                                             "<b>backup", "48 KB/s", "900 B/s"}));

    down = QStringList{"Router", "Shop"};
    ASSERT_TRUE(stage.waitForText("2 monitors are down"));
    // Several outages share one row. A click on it closes the panel once and leaves a request for
    // the monitor tool with the navigator.
    stage.click("2 monitors are down");
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(Navigator::shared().pending.value().value().tool, MacTool::monitor);
}

// The reading is taken by value: a coroutine keeps its own copy of such a parameter, whatever
// becomes of the caller's.
Task<ProcessMonitor::Reading> readingOf(ProcessMonitor::Reading reading)
{
    co_return reading;
}

// Traffic that comes only from connections that close before a reading ends leaves nothing to list.
TEST_F(MenuBarTest, TheProcessesSectionTellsWhatAWholeReadingFound)
{
    // An empty list is a reading that found nothing; no list at all is a reading that failed. The
    // panel has to tell the two apart, and neither may stay at "Measuring…".
    const std::pair<ProcessMonitor::Reading, QString> cases[] = {
        {QList<ProcessTraffic>(), "No process is moving data"},
        {std::nullopt, "Process data unavailable"},
    };
    AppState::shared().hasVisibleWindow = true;
    for (const auto& [reading, text] : cases) {
        ProcessMonitor quiet{clock, [reading] { return readingOf(reading); }};
        Stage stage(MenuBarPanel({monitor, quiet, system, sensorMonitor, down}, [] {}));
        EXPECT_TRUE(stage.waitForText(text)) << text.toStdString();
        EXPECT_FALSE(stage.shows("Measuring…"));
    }
    AppState::shared().hasVisibleWindow = false;
}

} // namespace

} // namespace pelorin
