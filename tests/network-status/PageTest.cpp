/*
 * Checks what the network page shows: filter, menu and byte text as plain functions, then the
 * connections card and the whole page as live widgets. The card's tests edit the list its monitor
 * reads, advance a manual clock and look at the visible texts. Monitors count their users, so
 * hiding the card or leaving its tab must bring the count back to zero.
 */
#include "FakeNetwork.h"
#include "kit/Navigator.h"
#include "network-status/ConnectionFilter.h"
#include "network-status/NetworkDemo.h"
#include "network-status/views/ConnectionTable.h"
#include "network-status/views/NetworkMonitorView.h"
#include "network-status/views/ProcessConnectionsCard.h"
#include "support/Stage.h"

#include <QClipboard>
#include <QTreeView>

using namespace pelorin;
using testing::ElementsAre;
using testing::IsSupersetOf;

namespace {

const QString filterField = "Filter by app, address, port or state";

QList<ConnRow> sampleRows()
{
    const ConnRow listener{.id = "l", .name = "TCP", .local = "*:22", .state = "Listen"};
    const ConnRow peer{.id = "6", .name = "TCP", .remote = "[2001:db8::9]:50000", .state = "CloseWait"};
    return demoConnectionRows() +
           QList<ConnRow>{
               {.id = "p22", .pid = 22, .isProcess = true, .name = "sshd", .children = {listener}},
               {.id = "p5", .pid = 5, .isProcess = true, .name = "git", .path = "/usr/bin/git", .children = {peer}}};
}

// Members are built in this order and destroyed in reverse, so the stage goes before the monitors
// and these before the clock. The connection source looks at rows on each request: a test changes
// the list, then advances the clock. No address ever gets a name here.
struct ConnectionsCard : testing::Test {
    QList<ConnRow> rows = sampleRows();
    ManualClock clock;
    ProcessMonitor processes{clock, [] { return answer<ProcessMonitor::Reading>(demoProcesses()); }};
    ConnectionMonitor connections{
        clock, processes, {[this] { return answer(rows); }, [](const QString&) { return std::nullopt; }}};
    Stage stage{new ProcessConnectionsCard(connections, processes)};

    QTreeView& table() const { return *stage.findChild<QTreeView*>(); }
};

} // namespace

TEST(ConnectionFilter, KeepsMatchingProcessesWholeAndOtherwiseMatchingConnections)
{
    // Blank text counts as no filter; sshd is then left out because its one connection is a
    // listener, until the flag in the second case admits it. A match on the process, by name or by
    // its number 901, keeps both Firefox connections, while "cdn." keeps the one it matches. The
    // protocol is not searched, so "tcp" finds nothing.
    const std::pair<ConnectionFilter, QString> cases[] = {
        {{"  "}, "Shotwell 1, Firefox 2, Rhythmbox 1, Thunderbird 1, git 1"},
        {{"", true}, "Shotwell 1, Firefox 2, Rhythmbox 1, Thunderbird 1, git 1, sshd 1"},
        {{" FIREFOX\t"}, "Firefox 2"},
        {{"901"}, "Firefox 2"},
        {{"cdn."}, "Firefox 1"},
        {{"closewait"}, "git 1"},
        {{"sshd"}, ""},
        {{"tcp"}, ""},
    };
    for (const auto& [filter, expected] : cases) {
        QStringList kept;
        for (const ConnRow& process : filter.apply(sampleRows()))
            kept.append(process.name + ' ' + QString::number(process.children.size()));
        EXPECT_EQ(kept.join(", "), expected) << filter.text;
    }
}

TEST(ConnectionMenu, FitsTheRow)
{
    // Titles are joined with commas, so two in a row mark an item without a title. The sshd row
    // has no path and hence no file to show, and a listener has no remote address to copy or
    // trace.
    const std::pair<QString, QString> cases[] = {
        {"p22", "Copy Process Name"},
        {"p5", "Show in File Manager,Copy Process Name"},
        {"l", "Copy Local Address"},
        {"901|1", "Copy Remote Address,Copy Host Name,,Look Up IP,Ping,Trace Route"},
        {"gone", ""},
    };
    for (const auto& [id, expected] : cases) {
        QStringList titles;
        for (const MenuItem& item : connectionMenu(sampleRows(), id))
            titles.append(item.title);
        EXPECT_EQ(titles.join(','), expected);
    }
}

TEST(ConnectionTable, CountsTotalsInThousandsAsTheRatesDo)
{
    // Steps of 1024 would make 1e4 read 9.8 KB.
    const std::pair<double, QString> cases[] = {
        {0, ""}, {999, "999 bytes"}, {1e4, "10 KB"}, {1e7, "10 MB"}, {9.6e6, "9.6 MB"}, {2.5e9, "2.5 GB"},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(byteText(count), text) << count;
}

TEST_F(ConnectionsCard, FiltersPausesAndHoldsTheMonitorsOnlyWhileShown)
{
    EXPECT_TRUE(stage.shows("Reading connections…"));
    const VisibleWindow window;
    settle();
    clock.advance(3);
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Processes & Connections (5)", "Firefox, 901", "2 conn.", "31.2 KB/s"}));

    stage.click("Pause");
    // While paused, the emptied list must not reach the card: the filter still finds Thunderbird
    // among the rows held from before. Resuming lets the empty list in.
    rows.clear();
    clock.advance(3);
    stage.type(filterField, "thunder");
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Paused", "Processes & Connections (1)"}));
    stage.click("Resume");
    EXPECT_TRUE(stage.shows("Nothing matches “thunder”"));
    stage.type(filterField, "");
    EXPECT_TRUE(stage.shows("No connections"));
    EXPECT_FALSE(button(&stage, "Expand All")->isEnabled());

    EXPECT_EQ(processes.users() + connections.users(), 2);
    stage.hide();
    EXPECT_EQ(processes.users() + connections.users(), 0);
}

TEST_F(ConnectionsCard, ExpansionSelectionAndMenuSurviveUpdates)
{
    QStringList opened;
    Navigator::shared().openTool = [&](MacTool tool, auto query) { opened = {rawValue(tool), *query}; };
    const auto selected = [&] { return table().selectionModel()->selectedRows().value(0).data().toString(); };
    const VisibleWindow window;
    stage.click("Expand All");
    EXPECT_TRUE(stage.shows("Collapse All"));
    table().setFocus();
    // End goes to the last row, which is git's connection because sshd is hidden.
    stage.press(Qt::Key_End);
    QContextMenuEvent request(QContextMenuEvent::Mouse, {}, table().mapToGlobal(QPoint(9, 9)));
    QApplication::sendEvent(table().viewport(), &request);

    // The git row must be changed before the append, while it is still the last. The newcomer
    // arrives collapsed, so the button offers Expand All again.
    rows.last().bytesIn = 1e9;
    rows.append({.id = "p6", .isProcess = true, .name = "late", .children = {{.id = "x", .remote = "192.0.2.6:6"}}});
    clock.advance(3);
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Expand All", "late", "TCP 203.0.113.25:993"}));
    EXPECT_EQ(table().currentIndex().row(), 1);
    EXPECT_EQ(selected(), "TCP [2001:db8::9]:50000");
    // The menu was requested before the update, yet its item still acts on git's peer, without the
    // brackets and port.
    stage.choose("Trace Route");
    EXPECT_THAT(opened, ElementsAre("trace", "2001:db8::9"));
    // The navigator is shared and its handler refers to locals of this test, so it must be emptied
    // before they go.
    Navigator::shared().openTool = {};
}

TEST(NetworkMonitorView, ShowsTheLinkWithWhateverIsKnownOfIt)
{
    const ScopedSetting tab("networkMonitorTab", "link");
    FakeNetwork network;
    Stage stage(new NetworkMonitorView(network.monitor));
    EXPECT_THAT(stage.texts(),
                IsSupersetOf({"Live Traffic · No connection", "Interfaces", "Interfaces (0 of 0 connected)"}));

    network.addresses["tun0"] = {{"10.8.0.2"}};
    network.configuration.services = {{"1", "Cable", "eth1"}, {"2", "Office", "tun0"}, {"3", "Radio", "eth0"}};
    network.configuration.wifi = {{.interfaceName = "eth0", .ssid = "Home", .rssiValue = -70, .noiseMeasurement = -90}};
    network.monitor.refreshTopology();
    const QString shown = stage.texts().join('|');
    // Joining the texts checks their order too: Cable, listed first but not connected, comes last.
    // The ratio is -70 - (-90) = 20 dB, graded Fair; channel and rates were not given and show a
    // dash.
    EXPECT_THAT(
        shown.toStdString(),
        testing::HasSubstr("Wi-Fi · Home|Signal|-70 dBm|Fair|Noise|-90 dBm|SNR 20 dB|Channel|—|Link rate|—|"
                           "Current transmit rate|Interfaces (2 of 3 connected)|Radio|eth0|Primary|Office|tun0|Cable"));
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Live Traffic · Radio", "Wi-Fi & Interfaces"}));

    stage.click("Apps & Connections");
    EXPECT_EQ(ConnectionMonitor::shared().users(), 1);
    stage.click("Wi-Fi & Interfaces");
    EXPECT_EQ(ConnectionMonitor::shared().users(), 0);
}
