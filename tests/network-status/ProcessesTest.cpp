/*
 * Follows traffic and connections from sockets, through the comma-separated text reports, to the
 * parsed rows and the monitors that publish them. The Reports tests feed fixed text and sockets to
 * the report and its parsers. The Processes tests start real programs and look for them by process
 * number, each waiting for a line from its script or command where the sockets must be open first.
 * The monitor tests count readings and name lookups under a manual clock, which reads nothing
 * unless a window is visible and the monitor is held.
 */
#include "FakeNetwork.h"
#include "network-status/ConnectionMonitor.h"
#include "platform/Files.h"
#include "platform/RunningApplication.h"
#include "platform/TrafficReport.h"

#include <semaphore>

#include <unistd.h>

using namespace pelorin;
using testing::ElementsAre;

namespace {

// Flattens the tree, each parent before its children, into one line per row, so that one
// comparison covers nesting, order and fields. The last two fields are bytes in and bytes out.
QStringList outline(const QList<ConnRow>& rows)
{
    QStringList lines;
    for (const ConnRow& row : rows) {
        lines.append(QStringList{row.id, row.name, row.local, row.remote, row.interface, row.state,
                                 QString::number(row.bytesIn), QString::number(row.bytesOut)}
                         .join(';'));
        lines += outline(row.children);
    }
    return lines;
}

// Looks at the top level alone and gives an empty row when the process is absent, so a missing
// process fails the caller's comparison instead of reading past the end.
template <typename Row>
Row rowOf(const QList<Row>& rows, qint64 pid)
{
    const auto found = std::ranges::find(rows, pid, &Row::pid);
    return found == rows.end() ? Row() : *found;
}

} // namespace

// No process has identifiers as large as those in these reports.
TEST(Reports, OnlyBusyProcessesOfTheLastSampleCount)
{
    const QString header = ",bytes_in,bytes_out,\n";
    // One good line, then one for each reason to be dropped: no traffic, a missing field, no dot,
    // a process number that is no number, a space before a count, a process number beyond 32 bits,
    // and a count that is not a number. The name may hold dots itself, so the last dot separates
    // the number.
    const QString lines = "Sync.Agent.9000001,500,20,\nidle.9000002,0,0,\nshort.9000003,5\nnodot,1,1\nbad.x,1,1\n"
                          "blank.9000004, 1,1\nhuge.99999999999,1,1\nnan.9000005,nan,1\n";
    // A header opens each sample and the last one counts, so old.9000009 is gone. Bytes in become
    // down (500) and bytes out become up (20).
    EXPECT_THAT(parseProcessLines(header + "old.9000009,9,9\n" + header + lines),
                ElementsAre(ProcessTraffic{9000001, "Sync.Agent", 20, 500}));
    // Without a header, or with nothing after the last one, there is no sample to read.
    EXPECT_THAT(parseProcessLines(lines), ElementsAre());
    EXPECT_THAT(parseProcessLines(header + lines + header), ElementsAre());
}

TEST(Reports, ClosedSocketsCountOnceAndOnlyWhenTheirOwnerWasSeen)
{
    const qint32 self = qint32(getpid());
    const QList<OpenSocket> before{{.inode = 1, .cookie = 11, .bytesIn = 100, .bytesOut = 10},
                                   {.inode = 2, .cookie = 12}};
    // The first closed in between; the second just after the second reading; the third was never seen open.
    const QList<OpenSocket> closed{{.cookie = 11, .bytesIn = 400, .bytesOut = 10},
                                   {.cookie = 12, .bytesIn = 50},
                                   {.cookie = 99, .bytesIn = 1000, .bytesOut = 1000}};
    // The sockets of other users, whose processes cannot be seen, make one row.
    const quint32 other = geteuid() + 1;
    // Sockets 3 and 4 are missing from the first reading and count from zero, giving 2000 in and
    // 20 out for the shared row, which has process number 0.
    const QList<OpenSocket> after{{.inode = 2, .cookie = 12, .bytesIn = 50},
                                  {.inode = 3, .user = other, .bytesIn = 2000},
                                  {.inode = 4, .user = other, .bytesOut = 20}};
    // Closed sockets carry no inode here, so their owner is found through the cookie of a socket
    // seen open. For this process, cookie 11 adds 400 - 100 = 300 and cookie 12 adds 50, once,
    // although it appears both as closed and in the second reading: 350 in one second. Cookie 99
    // has no known owner, and its 1000 bytes are left out.
    const QString text = TrafficReport::processes(before, {{1, self}, {2, self}}, closed, after, 1);
    EXPECT_THAT(parseProcessLines(text), ElementsAre(ProcessTraffic{0, "System & other users", 20, 2000},
                                                     testing::AllOf(testing::Field(&ProcessTraffic::pid, self),
                                                                    testing::Field(&ProcessTraffic::down, 350),
                                                                    testing::Field(&ProcessTraffic::up, 0))))
        << text.toStdString();
}

TEST(Reports, ConnectionsGoUnderTheirProcessLargestFirst)
{
    // The first line is skipped as the header whatever it says, which leaves the connection after
    // it without an owner. Later connections belong to the process line above them. Dropped are
    // the socket without any address, the line without a separator, the process without
    // connections, and the line without a process number together with the connection below it,
    // which must not fall to tcpdump. That name also shows that beginning with tcp does not make a
    // line a connection.
    const QString text = "header.9000009,,,1,1\n"
                         "tcp4 192.0.2.1:1<->192.0.2.2:2,eth0,Established,1,1\n"
                         "server.9000001,,,10,x\n"
                         "tcp4 *:22<->*:*,,,,\n"
                         "udp4 *:*<->*:*,,,,\n"
                         "tcp4 broken,,,,\n"
                         "tcp6 2001:db8::5.443<->2001:db8::9.50000,eth0,Established,7,3\n"
                         "lonely.9000002,,,99,99\n"
                         "tcpdump.9000003,,,20,5\n"
                         "udp4 192.0.2.1:53<->*:*,eth0,,,\n"
                         "unnumbered,,,1,1\n"
                         "udp4 192.0.2.1:54<->*:*,eth0,,,\n";
    // The tcpdump row leads with 20 + 5 = 25 bytes against 10, since the count "x" reads as 0.
    // Within the server row, the connection with 7 + 3 bytes precedes the idle listener. IPv6
    // ports follow the last dot in the report and come out as [address]:port; a UDP socket without
    // a state is called Open.
    EXPECT_THAT(outline(parseConnectionLines(text)),
                ElementsAre("p9000003;tcpdump;;;;;20;5",
                            "9000003|udp4 192.0.2.1:53<->*:*;UDP;192.0.2.1:53;;eth0;Open;0;0",
                            "p9000001;server;;;;;10;0",
                            "9000001|tcp6 2001:db8::5.443<->2001:db8::9.50000;TCP;[2001:db8::5]:443;"
                            "[2001:db8::9]:50000;eth0;Established;7;3",
                            "9000001|tcp4 *:22<->*:*;TCP;*:22;;;;0;0"));
}

TEST(Processes, ADownloadShowsAtItsRate)
{
    constexpr double rate = 2'000'000;
    // Within five per cent: between 1.9 and 2.1 million bytes a second.
    const auto isNear = [](double measured) { return std::abs(measured / rate - 1) < 0.05; };
    const VisibleWindow window;
    const Background download("curl -so /dev/null http://lab.test/steady/2000000");
    NetworkMonitor network(Clock::system(), NetworkSources::system());
    ProcessMonitor processes(Clock::system());
    network.start();
    processes.acquire();

    // Looked up afresh on each call, because the list is replaced as readings arrive and curl may
    // not be in it yet.
    const auto curl = [&] { return rowOf(processes.top.value(), download.process.processId()); };
    EXPECT_TRUE(waitUntil([&] { return isNear(network.downRate); })) << network.downRate.value();
    EXPECT_LT(network.upRate, rate / 10);
    EXPECT_TRUE(waitUntil([&] { return isNear(curl().down); })) << curl().down;
    EXPECT_EQ(curl().name, "curl");
    EXPECT_LT(curl().up, 1000);
}

TEST(Processes, AConnectionThatClosesWithinTheSecondStillCounts)
{
    // Both ends belong to the one process, so the 300,000 bytes count once as sent and once as
    // received. The sockets exist before the go-ahead, and the 0.4 seconds leave time for the
    // first reading to see them open; without that their bytes would have no owner. The last read
    // keeps the process alive until the report is done.
    const QString script = "import socket, sys, time\n"
                           "server = socket.create_server(('127.0.0.1', 0))\n"
                           "client = socket.create_connection(server.getsockname()); peer = server.accept()[0]\n"
                           "print(flush=True); sys.stdin.readline(); time.sleep(0.4)\n"
                           "client.sendall(bytes(300000)); received = 0\n"
                           "while received < 300000: received += len(peer.recv(65536))\n"
                           "client.close(); peer.close(); print('closed', flush=True); sys.stdin.read()";
    QProcess process;
    process.start("python3", {"-c", script});
    ASSERT_TRUE(process.waitForReadyRead());
    // Takes away the ready line, so that the next line read must be "closed".
    process.readAll();
    process.write("\n");
    process.waitForBytesWritten();
    const auto text = TrafficReport::processes();
    ASSERT_TRUE(text);
    // The answer must already be there when the report returns: this proves that the sockets
    // closed while it was measuring, not afterwards.
    EXPECT_TRUE(process.waitForReadyRead(0) || process.canReadLine());
    EXPECT_EQ(process.readLine(), "closed\n");
    const ProcessTraffic traffic = rowOf(parseProcessLines(*text), process.processId());
    EXPECT_NEAR(traffic.up, 300000, 30000) << text->toStdString();
    EXPECT_NEAR(traffic.down, 300000, 30000) << text->toStdString();
    process.kill();
    process.waitForFinished();
}

TEST(Processes, ConnectionsAreThoseThatSsSees)
{
    // The request is "stall", a space, ten digits and a line end: 5 + 1 + 10 + 1 = 17 bytes out.
    // The word "ready" is printed after ten bytes have come back, so both counts are settled
    // before the sample. The UDP socket is connected but sends nothing, and the final read holds
    // both open.
    Background client("bash -c 'exec 3<>/dev/tcp/203.0.113.10/7000 4<>/dev/udp/2001:db8:2::10/53; "
                      "echo stall 0123456789 >&3; read -N 10 -u 3; echo ready; read'");
    ASSERT_TRUE(waitUntil([&] { return client.process.canReadLine(); }));
    const ConnRow process = rowOf(wait(ConnectionMonitor::sample()), client.process.processId());
    EXPECT_EQ(process.path, "/usr/bin/bash");
    ASSERT_EQ(process.children.size(), 2);

    const ConnRow &tcp = process.children[0], &udp = process.children[1];
    // The local port is the system's choice, so the line is compared from the remote address on.
    EXPECT_THAT(outline({tcp}).first().toStdString(), testing::EndsWith(";203.0.113.10:7000;eth0;Established;10;17"));
    EXPECT_THAT(outline({udp}).first().toStdString(), testing::EndsWith(";[2001:db8:2::10]:53;eth0;Open;0;0"));
    const QString seen = shell("ss -Htni state established src " + tcp.local + " dst " + tcp.remote);
    // The space after each number keeps 17 from matching 170.
    EXPECT_TRUE(seen.contains("bytes_sent:17 ") && seen.contains("bytes_received:10 ")) << seen;
}

TEST(Processes, ANameCannotBreakOrForgeARow)
{
    const QString script = "import socket, sys\n"
                           "open('/proc/self/comm', 'w').write(sys.argv[1])\n"
                           "own = socket.socket(type=socket.SOCK_DGRAM); own.bind(('127.0.0.1', 0))\n"
                           "print(flush=True); sys.stdin.read()";
    // Each name would do harm if written to the report as it is: the first ends its row and starts
    // another for process 1, the second imitates a header, the third looks like a connection and
    // the last begins like one. All fit the 15 bytes that Linux keeps of a process name.
    for (const QString name : {"a.1,9,9,9,9\nb", "\n,bytes_in\n", "tcp4 a:1<->b:2", "udpserver"}) {
        QProcess process;
        process.start("python3", {"-c", script, name});
        ASSERT_TRUE(process.waitForReadyRead());
        const qint64 pid = process.processId();
        const QList<ConnRow> rows = wait(ConnectionMonitor::sample());
        EXPECT_EQ(rowOf(rows, pid).children.size(), 1) << name;
        // No row may have come from the "a.1" in the first name.
        EXPECT_FALSE(rowOf(rows, 1).isProcess) << name;

        // The sockets are real and their counts made up. With no earlier reading all 600 bytes are
        // new, and over two seconds the script's one socket gives 300 a second.
        QList<OpenSocket> busy = *openSockets();
        for (OpenSocket& socket : busy)
            socket.bytesIn = 600;
        EXPECT_EQ(rowOf(parseProcessLines(TrafficReport::processes({}, busy, 2)), pid).down, 300) << name;
        process.kill();
        process.waitForFinished();
        // The list still holds the script's socket, but its process has ended, so no row may carry
        // that number.
        EXPECT_FALSE(TrafficReport::processes({}, busy, 2).contains('.' + QString::number(pid) + ',')) << name;
    }
}

TEST(Processes, NamesKeepTheirInnerSpaces)
{
    const QString script = "import socket, sys\n"
                           "open('/proc/self/comm', 'w').write(sys.argv[1])\n"
                           "own = socket.socket(type=socket.SOCK_DGRAM); own.bind(('127.0.0.1', 0))\n"
                           "print(flush=True); sys.stdin.read()";
    // A tab or comma becomes one space, while a run of spaces stays as long as it was.
    const std::pair<QString, QString> names[] = {
        {"Web Content", "Web Content"}, {"two  spaces", "two  spaces"}, {"tab\tand,comma", "tab and comma"}};
    for (const auto& [name, shown] : names) {
        QProcess process;
        process.start("python3", {"-c", script, name});
        ASSERT_TRUE(process.waitForReadyRead());
        QList<OpenSocket> busy = *openSockets();
        for (OpenSocket& socket : busy)
            socket.bytesIn = 600;
        EXPECT_EQ(rowOf(parseProcessLines(TrafficReport::processes({}, busy, 2)), process.processId()).name, shown);
        process.kill();
        process.waitForFinished();
    }

    // The connection table names a program by its file.
    const QTemporaryDir folder;
    // A copy of bash under this name runs as a program of its own. The line end in the file name
    // becomes a space, hence the space at the end of the expected name.
    const QString program = folder.filePath("Web  Content\n");
    ASSERT_TRUE(QFile::copy("/usr/bin/bash", program));
    Background client('\'' + program + "' -c 'exec 3<>/dev/udp/192.0.2.1/53; echo; read'");
    ASSERT_TRUE(waitUntil([&] { return client.process.canReadLine(); }));
    EXPECT_EQ(rowOf(wait(ConnectionMonitor::sample()), client.process.processId()).name, "Web  Content ");
}

TEST(Processes, ApplicationsAreKnownByTheirDesktopEntries)
{
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + "/applications/";
    // The running program is matched to the command in Exec without its %U. The name must come
    // from the main section and the plain key, not from Name[xx] or the action below.
    writeAtomically(folder + "nap.desktop", "[Desktop Entry]\nName=Nap\nName[xx]=Other\nIcon=moon\nExec=sleep %U\n"
                                            "[Desktop Action long]\nName=Long Nap\n");
    // This entry runs a script through bash, so bash itself must not be taken for the application.
    writeAtomically(folder + "script.desktop", "[Desktop Entry]\nName=Script\nExec=bash /opt/script.sh\n");
    QProcess sleeper;
    sleeper.start("sleep", {"100"});
    ASSERT_TRUE(sleeper.waitForStarted());
    // Asked while the process still runs, since its number means nothing afterwards.
    const auto application = runningApplication(qint32(sleeper.processId()));
    sleeper.kill();
    sleeper.waitForFinished();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->name + ' ' + application->icon, "Nap moon");
    EXPECT_FALSE(applicationAt("/usr/bin/bash"));
}

TEST(ProcessMonitor, ReadsOnlyWhileHeldAndVisible)
{
    ManualClock clock;
    int readings = 0;
    ProcessMonitor::Reading reading = QList<ProcessTraffic>();
    // The third value is the upload, so the total rises with the number and process 7 must come
    // first.
    for (qint32 pid = 1; pid <= 7; ++pid)
        reading->append({pid, "process", double(pid), 1});
    ProcessMonitor monitor(clock, [&] { return ++readings, answer(reading); });
    // Counts the readings of this stretch alone; settling first lets a reading that is due at once
    // happen before the clock moves.
    const auto readingsIn = [&](double seconds) {
        readings = 0;
        settle();
        clock.advance(seconds);
        return readings;
    };
    monitor.acquire();
    monitor.acquire();
    // Held twice, but no window is visible yet.
    EXPECT_EQ(readingsIn(8), 0);
    const VisibleWindow window;
    // One reading at once and one after each of the three seconds.
    EXPECT_EQ(readingsIn(3), 4);
    EXPECT_EQ(monitor.top.value(), monitor.all.value().first(5));
    EXPECT_EQ(monitor.top.value().first().pid, 7);

    // From here on readings fail. One of the two holds remains, so reading goes on; the monitor
    // reports itself unavailable but keeps the last seven rows.
    reading.reset();
    monitor.release();
    EXPECT_EQ(readingsIn(1), 1);
    EXPECT_FALSE(monitor.isAvailable);
    EXPECT_EQ(monitor.all.value().size(), 7);
    monitor.release();
    // One release too many must not push the count below zero, or the single acquire that follows
    // would not start the readings again.
    monitor.release();
    EXPECT_EQ(readingsIn(10), 0);
    monitor.acquire();
    EXPECT_EQ(readingsIn(0.5), 1);
}

TEST(ConnectionMonitor, NamesPeersAFewAtATimeAndOnlyOnce)
{
    struct Resolver {
        std::counting_semaphore<> turn{0};
        std::atomic<int> asked = 0;
    };
    // Shared with the lookup function, which keeps it alive for as long as a copy of that function
    // exists, even if a lookup outlasts this scope.
    const auto resolver = std::make_shared<Resolver>();
    const auto name = [resolver](const QString& address) {
        // Counted before the wait, so the test can see how many lookups have begun while none has
        // been answered.
        ++resolver->asked;
        resolver->turn.acquire();
        return address == "192.0.2.0" ? std::nullopt : std::optional("host" + address.section('.', -1));
    };
    // The listener takes index 0, so host n is at index n + 1: index 20 is host19.
    ConnRow process{.pid = 7, .isProcess = true, .children = {{.local = "*:22"}}};
    for (int host = 0; host < 20; ++host)
        process.children.append({.remote = QString("192.0.2.%1:443").arg(host)});

    const VisibleWindow window;
    ManualClock clock;
    ProcessMonitor processes(clock);
    processes.all = {{7, "seven", 10, 20}};
    ConnectionMonitor monitor(clock, processes, {[&] { return answer(QList{process}); }, name});
    const auto shown = [&](int index) { return monitor.rows.value()[0].children[index].remoteDisplay(); };
    monitor.acquire();
    settle();
    ASSERT_TRUE(monitor.loaded);
    EXPECT_EQ(monitor.rows.value()[0].rateDown, 20);
    // Four lookups are under way and all are blocked; a fifth would have to wait for one of them
    // to end.
    EXPECT_TRUE(waitUntil([&] { return resolver->asked == 4; }));
    // More permits than the 20 lookups need, so nothing blocks from here on.
    resolver->turn.release(100);
    EXPECT_TRUE(waitUntil([&] { return resolver->asked == 16; }));
    // The last four names need further readings, so the clock advances with every try.
    EXPECT_TRUE(waitUntil([&] { return clock.advance(3), shown(20) == "host19:443"; }));
    EXPECT_EQ(shown(0) + ' ' + shown(1), "*:22 192.0.2.0:443");
    EXPECT_EQ(resolver->asked, 20);

    EXPECT_EQ(reverseLookup("127.0.0.1"), "localhost");
    EXPECT_FALSE(reverseLookup("localhost"));
}
