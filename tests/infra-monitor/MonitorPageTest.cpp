/*
 * Drives the monitor page as a user would, through its texts, buttons, menus and keys, and checks
 * what reaches the engine, or changes the engine and checks what the page shows. Tests put
 * monitors straight into the engine, act through the stage, and read the page back after letting
 * pending updates through. The page and the engine run on separate manual clocks, so moving the
 * page's clock ages durations and notices without moving the engine's. The editor's validation
 * messages are checked on their own, without a page.
 */
#include "infra-monitor/views/AddToMonitorButton.h"
#include "infra-monitor/views/InfraMonitorView.h"
#include "infra-monitor/views/MonitorEditor.h"
#include "platform/Files.h"
#include "support/FakePrograms.h"
#include "support/ManualClock.h"
#include "support/Stage.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

// The engine is never started, so only what a test does changes a state.
struct MonitorPage : testing::Test {
    MonitorPage()
    {
        engine.upsertGroup(production);
        engine.upsertGroup(lab);
    }

    MonitorConfig add(const QString& name, const MonitorGroup& group, MonitorState state = {})
    {
        const MonitorConfig monitor{.groupID = group.id, .name = name, .target = "https://lab.test/" + name};
        engine.upsertMonitor(monitor);
        engine.states.set(monitor.id, std::move(state));
        return monitor;
    }

    // What is shown once the page has taken stock.
    QStringList texts()
    {
        // Changes have to reach the page before the clock moves, and what the clock sets off has
        // to finish before the texts are read, hence the two settles. Each call moves the page's
        // clock on by 0.2 s.
        settle();
        clock.advance(0.2);
        settle();
        return stage.texts();
    }

    QString figure(const QString& title)
    {
        // The figure is the text right after its title. If the title is not shown, indexOf gives
        // -1 and the first text of the page is returned, so a strange value here can mean a
        // missing title.
        const QStringList shown = texts();
        return shown.value(shown.indexOf(title) + 1);
    }

    void choose(const QString& menuButton, const QString& item)
    {
        // Called for its settling, so that the button of a monitor that was just added is there to
        // be clicked.
        texts();
        stage.click(menuButton);
        stage.choose(item);
    }

    // Members are built from top to bottom, so the stored filter is in place before the page is
    // made, and the folder and clocks outlive the engine and page that use them. The filter
    // matches no group, and the page then shows the monitors of all groups.
    ScopedSetting filter{GroupFilter::setting.key, "a group that was deleted"};
    MonitorGroup production{.name = "Production"};
    // Lab does not notify, which the test of missed alerts relies on.
    MonitorGroup lab{.name = "Lab", .notify = false};
    QTemporaryDir folder;
    ManualClock clock;
    ManualClock engineClock;
    InfraMonitor engine{{.folder = folder.path()}, engineClock};
    InfraMonitorView& page = *new InfraMonitorView(engine, clock);
    Stage stage{&page};
};

} // namespace

TEST_F(MonitorPage, CountsFollowTheFilterAndDownMonitorsComeFirst)
{
    add("first", production, {.status = MonitorStatus::up, .uptime24h = 1});
    add("second", production, {.status = MonitorStatus::down, .since = clock.now(), .uptime24h = 0.9});
    const QUuid third = add("third", lab).id;
    EXPECT_EQ(figure("Status"), "1 down");
    // The mean of 100% and 90%. The third monitor has no uptime and is left out; counted as 0 it
    // would pull the figure down to 63.3%.
    EXPECT_EQ(figure("Uptime · 24 h"), "95.0%");
    ASSERT_TRUE(stage.waitForText("first"));
    EXPECT_LT(texts().indexOf("second"), texts().indexOf("first"));
    // This is Lab's count, as Production has two monitors. A monitor that was never checked counts
    // as not up.
    EXPECT_THAT(texts(), Contains("0 of 1 up"));
    // The 90 s and the small steps of texts() stay below two minutes, and the duration is cut to
    // whole minutes.
    clock.advance(90);
    EXPECT_THAT(texts(), Contains("Down 1m"));
    // Tab reaches the row, which is read with its state.
    EXPECT_EQ(
        texts().filter(QRegularExpression("^second, https://lab.test/second: Down 1m, Every .+, uptime 90.0%$")).size(),
        1)
        << texts().join(" | ").toStdString();

    // "All up" only once every monitor that is not paused is up.
    stage.click("Lab");
    // With Lab chosen, the third monitor alone decides the verdict, so the one that is down in
    // Production no longer shows through.
    const std::pair<MonitorStatus, const char*> verdicts[]{{MonitorStatus::pending, "Checking…"},
                                                           {MonitorStatus::waiting, "Waiting"},
                                                           {MonitorStatus::paused, "Paused"},
                                                           {MonitorStatus::up, "All up"}};
    for (const auto& [status, verdict] : verdicts) {
        engine.states.modify(third, [status](MonitorState& state) { state.status = status; });
        clock.advance(1);
        EXPECT_EQ(figure("Status"), verdict);
    }
    EXPECT_EQ(figure("Monitors"), "1");
    EXPECT_THAT(texts(), Not(Contains("first")));
    // The 1 is the number of monitors that are down, not of all three, and it still counts
    // Production while Lab is chosen.
    EXPECT_THAT(texts(), Contains("All, 1"));
}

TEST_F(MonitorPage, RowAndGroupMenusChangeTheEngine)
{
    const QUuid id = add("api", production).id;
    choose("Actions for api", "Pause");
    EXPECT_TRUE(engine.monitor(id)->paused);
    // The row's menu lists groups by name, and choosing one moves the monitor there. Production is
    // left empty, which brings up the text checked below.
    choose("Actions for api", "Lab");
    EXPECT_EQ(engine.monitor(id)->groupID, lab.id);
    EXPECT_THAT(texts(), Contains("No monitors in this group yet."));

    stage.click("Lab");
    choose("Actions for api", "Duplicate");
    choose("Actions for api", "Delete");
    choose("Group actions", "Add Internet Check");
    // The original is gone and its copy stays. The internet check is recognised by its group: it
    // was added from the group menu while Lab was chosen.
    EXPECT_THAT(engine.monitors.value(), ElementsAre(testing::Field(&MonitorConfig::name, "api copy"),
                                                     testing::Field(&MonitorConfig::groupID, lab.id)));
    choose("Group actions", "Pause Group");
    EXPECT_TRUE(engine.group(lab.id)->paused);
    // A plain click leaves the menu open, so that its items can be read before one is chosen.
    stage.click("Group actions");
    EXPECT_THAT(texts(), testing::AllOf(Contains("Resume Group"), Not(Contains("Add Internet Check"))));
    stage.choose("Resume Group");
}

// An empty message means that the target is accepted. A blank target draws no complaint, and an
// HTTP target may lack its scheme or have spaces around it, but another scheme, port 0, a subnet
// or a space inside a host name is refused.
TEST(MonitorEditor, ComplainsOfATargetThatDoesNotFitTheKind)
{
    using enum MonitorKind;
    const std::tuple<MonitorKind, QString, QString> cases[] = {
        {http, " \t", ""},
        {http, " 192.0.2.10/health ", ""},
        {http, "ftp://192.0.2.10", "Enter an http:// or https:// URL."},
        {tcp, "192.0.2.10:5432", ""},
        {tcp, "192.0.2.10:0", "Use host:port, e.g. db.example.com:5432."},
        {ping, "192.0.2.10/24", "Enter a host name or IP address."},
        {dns, "my host", "Enter a host name or IP address."},
    };
    for (const auto& [kind, target, message] : cases)
        EXPECT_EQ(MonitorEditor::validationMessage(kind, target), message) << target;
}

TEST_F(MonitorPage, TheEditorChangesOnlyWhatWasTouchedAndOnlyOnSave)
{
    MonitorConfig monitor = add("api", production);
    monitor.interval = 45;
    engine.upsertMonitor(monitor);
    texts();
    // The double click has to land on the row, which is two levels above its actions button.
    // Escape then drops the typed name.
    QTest::mouseDClick(button(&stage, "Actions for api")->parentWidget()->parentWidget(), Qt::LeftButton);
    stage.type("Name", "dropped");
    stage.press(Qt::Key_Escape);
    EXPECT_EQ(engine.monitor(monitor.id), monitor);

    choose("Actions for api", "Edit…");
    EXPECT_THAT(texts(), testing::IsSupersetOf({"45 s", "14 days before it expires"}));
    // A menu button is found by the value it shows, here the "Off" of the limit for slow answers.
    choose("Off", "500 ms");
    ASSERT_TRUE(stage.waitForText("Alert when slow"));
    stage.click("Alert when slow");
    stage.type("URL", "ftp://lab.test");
    EXPECT_FALSE(button(&stage, "Save")->isEnabled());
    stage.type("URL", "  lab.test/api ");
    stage.click("Save");
    monitor.slowMs = 500;
    monitor.alertSlow = true;
    EXPECT_EQ(engine.monitor(monitor.id), monitor);
}

// Changing the URL ends a running test, so the button reads "Test" again and can be clicked at
// once. Changing the kind takes the shown result away. Trying a target adds no monitor.
TEST_F(MonitorPage, ATestResultBelongsToTheTargetThatWasTried)
{
    page.openNewMonitor();
    stage.type("URL", "hanging.test");
    stage.click("Test");
    EXPECT_FALSE(button(&stage, "Testing…")->isEnabled());
    stage.type("URL", "failing.test");
    stage.click("Test");
    ASSERT_TRUE(stage.waitForText("HTTP 500"));
    stage.click("Ping");
    EXPECT_FALSE(stage.shows("HTTP 500"));
    EXPECT_TRUE(engine.monitors.value().isEmpty());
}

TEST_F(MonitorPage, AGroupIsCreatedTestedAndDeletedWithItsMonitors)
{
    stage.click("New Group");
    stage.type("Name", " ");
    EXPECT_FALSE(button(&stage, "Create")->isEnabled());
    stage.type("Name", " Client A ");
    EXPECT_TRUE(button(&stage, "purple")->isChecked());
    stage.click("green");
    // The spaces around the second URL must not hinder the delivery, and they are gone from the
    // saved group, as are those around its name.
    for (const auto& [url, outcome] : {std::pair("https://failing.test", "The server answered HTTP 500"),
                                       std::pair(" https://lab.test/hook ", "Delivered")}) {
        stage.type("Webhook URL", url);
        stage.click("Send Test");
        ASSERT_TRUE(stage.waitForText(outcome));
    }
    stage.press(Qt::Key_Return);
    const MonitorGroup group = engine.groups.value().last();
    // The id is made on creation and can't be known beforehand, so it is taken from the group
    // itself.
    EXPECT_EQ(group, (MonitorGroup{group.id, "Client A", GroupColor::green, true, "https://lab.test/hook"}));
    EXPECT_EQ(page.board.filteredGroup(), group);

    add("api", group);
    choose("Group actions", "Edit Group…");
    stage.click("Delete Group…");
    // Escape takes back the question but leaves the group's editor open, so the same button can be
    // clicked again.
    stage.press(Qt::Key_Escape);
    stage.click("Delete Group…");
    EXPECT_TRUE(stage.shows("Delete “Client A” and its 1 monitor?"));
    stage.click("Delete Group");
    EXPECT_THAT(engine.groups.value(), ElementsAre(production, lab));
    EXPECT_TRUE(engine.monitors.value().isEmpty());
    // The filter pointed at the deleted group and falls back to "All". The page must also accept
    // input again once the dialogs are gone.
    EXPECT_TRUE(button(&stage, "All")->isChecked() && page.isEnabled());
}

TEST_F(MonitorPage, ALookupHandsItsTargetToTheEditorInTheFilteredGroup)
{
    ASSERT_THAT(texts(), Contains("Lab"));
    stage.click("Lab");
    // The pointer owns the button although the stage becomes its parent. It is destroyed at the
    // end of the test, before the stage, and a QWidget leaves its parent when it goes, so it is
    // not deleted twice.
    const std::unique_ptr<QWidget> offer(AddToMonitorButton(MonitorKind::ping, "server.test", engine).widget());
    offer->setParent(&stage);
    offer->show();
    stage.click("Monitor");
    EXPECT_EQ(field(&stage, "Host")->text(), "server.test");
    // The draft must be gone once the editor has taken it over.
    EXPECT_EQ(engine.draft.value(), std::nullopt);
    stage.click("Add");
    // On an empty list value(0) gives a default monitor, so a failed "Add" shows as a wrong group
    // and not as a crash.
    EXPECT_EQ(engine.monitors.value().value(0).groupID, lab.id);
    EXPECT_FALSE(button(&stage, "Monitored")->isEnabled());
}

TEST_F(MonitorPage, NoticesTellHowAFileFaredAndAStorageProblemOutlastsThem)
{
    // Waits for the task to end and marks a failure with "! ", so that one comparison covers both
    // the kind and the text of the notice.
    const auto outcome = [this](Task<> task) {
        wait(std::move(task));
        return (page.notices.notice.value().kind == MonitorNotices::Kind::failed ? "! " : "") +
               page.notices.notice.value().text;
    };
    const QString path = folder.filePath("export.json");
    const QUuid id = add("one", production).id;
    add("two", lab);
    EXPECT_EQ(outcome(page.notices.exportFile(path, engine.exportData(), 2)), "Exported 2 monitors to “export.json”.");
    EXPECT_EQ(outcome(page.notices.importFile(path)), "Nothing new to import · 2 already here.");
    engine.deleteMonitor(id);
    // The task is kept without waiting for it, as the notice of a running import can be seen only
    // before it ends. One of the two exported monitors was deleted, so one is new and one is
    // known.
    Task<> importing = page.notices.importFile(path);
    EXPECT_EQ(page.notices.notice.value().text, "Importing monitors from “export.json”…");
    EXPECT_EQ(outcome(std::move(importing)), "Imported 1 monitor · 1 already here.");
    clock.advance(5);
    EXPECT_FALSE(page.notices.isShown);

    // An error stays until it is closed.
    EXPECT_TRUE(
        outcome(page.notices.exportFile(path + "/below.json", {}, 0)).startsWith("! “below.json” couldn't be saved"));
    EXPECT_TRUE(outcome(page.notices.importFile(path + ".gone")).startsWith("! “export.json.gone” couldn't be opened"));
    clock.advance(60);
    EXPECT_TRUE(page.notices.isShown);
    page.notices.close();
    EXPECT_FALSE(page.notices.isShown);

    engine.storageProblem = "The disk is full.";
    // The JSON breaks off, so the import fails while the storage problem is waiting. The first
    // "Close" removes the notice and uncovers the problem, and the second clears it in the engine.
    writeAtomically(path, QByteArray("[1, 2"));
    EXPECT_TRUE(outcome(page.notices.importFile(path)).startsWith("! "));
    stage.click("Close");
    ASSERT_TRUE(stage.waitForText("The disk is full."));
    stage.click("Close");
    EXPECT_EQ(engine.storageProblem.value(), std::nullopt);
}

TEST_F(MonitorPage, WarnsOfMissedAlertsOnlyForNotifyingGroupsWithMonitors)
{
    const QString warning = "You won't be alerted when a monitor in Production goes down.";
    // Lab does not notify, so the missing notification service is no reason for a warning until
    // Production has a monitor too.
    add("quiet", lab);
    wait(engine.refreshNotificationStatus());
    EXPECT_FALSE(stage.shows("No notification service is running"));
    add("loud", production);
    EXPECT_TRUE(stage.waitForText(warning));
    EXPECT_TRUE(stage.shows("No notification service is running"));
    // A button is named once by itself and once by its label.
    const auto openers = [&] {
        QStringList names = stage.texts().filter(QRegularExpression("^Open "));
        names.removeDuplicates();
        return names;
    };
    EXPECT_EQ(openers(), QStringList()) << "Without a desktop there are no notification settings to open.";

    // With a known desktop and its settings program present, the warning gains a button that runs
    // that program.
    const FakePrograms programs({"xfce4-notifyd-config"});
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    production.webhookURL = "https://lab.test/hook";
    engine.upsertGroup(production);
    EXPECT_TRUE(stage.waitForText(warning + " Webhooks still work."));
    ASSERT_TRUE(waitUntil([&] { return openers().size() == 1; })) << openers().join(" | ").toStdString();
    stage.click(openers().first());
    EXPECT_TRUE(waitUntil([&] { return programs.hasRun("xfce4-notifyd-config"); }));
    // The environment belongs to the whole process, so the desktop would otherwise show up in
    // later tests.
    qunsetenv("XDG_CURRENT_DESKTOP");
}

TEST_F(MonitorPage, ARowShowsTheWholeOfALongFailureOnHover)
{
    const QString failure =
        R"(Couldn't open ICMP socket. Allow ping sockets with: sudo sysctl -w net.ipv4.ping_group_range="0 2147483647")";
    MonitorState state{.status = MonitorStatus::down, .since = clock.now()};
    state.history.append({.date = clock.now(), .message = failure});
    add("Gateway", lab, state);
    ASSERT_THAT(texts(), Contains("Gateway"));
    const QList<QWidget*> widgets = page.findChildren<QWidget*>();
    // The tool tip is searched for one telling part, while the accessible description must equal
    // the whole message. Hidden widgets don't count.
    EXPECT_TRUE(std::ranges::any_of(widgets, [&](const QWidget* widget) {
        return widget->isVisible() && widget->toolTip().contains("ping_group_range") &&
               widget->accessibleDescription() == failure;
    }));
}

// A row's actions are told, since the row may change where the focus is not; the focus of a deleted row goes to the
// row that took its place, else to the one before it.
TEST_F(MonitorPage, ARowsActionsAreToldAndTheFocusOfADeletedRowStaysInTheList)
{
    add("alpha", production);
    add("beta", production);
    add("gamma", production);
    texts();
    // Works by keyboard, so that the focus is inside the row at the moment it is deleted.
    const auto actOn = [&](const QString& name, const QString& item) {
        QAbstractButton* actions = button(&stage, "Actions for " + name);
        actions->setFocus(Qt::TabFocusReason);
        stage.press(Qt::Key_Return);
        stage.choose(item);
        texts();
    };
    actOn("beta", "Pause");
    EXPECT_EQ(stage.notice(), "Paused beta.");
    actOn("beta", "Resume");
    EXPECT_EQ(stage.notice(), "Resumed beta.");
    actOn("beta", "Delete");
    EXPECT_EQ(stage.notice(), "Deleted beta.");
    ASSERT_TRUE(QApplication::focusWidget());
    // The comma tells the row from its button: a row's name starts with the monitor's name and a
    // comma, the button's with "Actions for".
    EXPECT_THAT(QApplication::focusWidget()->accessibleName().toStdString(), testing::StartsWith("gamma, "));
    actOn("gamma", "Delete");
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_THAT(QApplication::focusWidget()->accessibleName().toStdString(), testing::StartsWith("alpha, "));
}
