/*
 * Checks how the network monitor turns interface tables, configuration and address lookups into
 * rates, services and a public address. The first tests run on FakeNetwork, where a field is
 * changed and the monitor is then told to read or the clock is moved. The later ones use the
 * system's sources and change real links, routes and a message bus through shell commands, waiting
 * until the monitor has caught up. Those tests undo their links and routes at the end, since the
 * next one expects eth0 alone.
 */
#include "FakeNetwork.h"
#include "core/Fetch.h"
#include "network-status/NetworkDemo.h"
#include "platform/Files.h"
#include "platform/Observer.h"
#include "platform/PowerState.h"
#include "platform/WidgetCenter.h"

using namespace pelorin;
using testing::ElementsAre;

namespace {

struct FakeNetworkTest : testing::Test, FakeNetwork {
    // The clock moves before the sample is taken, so the seconds given are the time that the new
    // counts are divided by. The pair is download first, then upload.
    std::pair<double, double> ratesAfter(double seconds, CounterTable table)
    {
        clock.advance(seconds);
        counters = std::move(table);
        monitor.sampleCounters();
        return {monitor.downRate, monitor.upRate};
    }
};

// One line for each service, such as "Cable eth0 up", with a dash in place of an interface that
// the service does not have.
QStringList serviceTexts(const NetworkMonitor& monitor)
{
    QStringList texts;
    for (const NetService& service : monitor.services.value())
        texts.append(service.name + ' ' + service.bsdName.value_or("-") + (service.connected ? " up" : " down"));
    return texts;
}

} // namespace

TEST_F(FakeNetworkTest, RatesComeFromThePrimaryInterfacesCounters)
{
    using Rates = std::pair<double, double>;
    monitor.refreshTopology();
    // The first counts have nothing to be compared with, so they give no rate, however large they
    // are.
    EXPECT_EQ(ratesAfter(1, {{"eth0", {5000, 5000}}}), Rates(0, 0));
    // 4000 bytes received and 1000 sent within 2 seconds make 2000 and 500 a second.
    EXPECT_EQ(ratesAfter(2, {{"eth0", {9000, 6000}}}), Rates(2000, 500));
    // 100 bytes in 0.05 seconds would be 2000 a second; the expected 500 is 100 / 0.2, so a very
    // short interval does not blow up the rate. The sent count fell from 6000 to 10, as after a
    // reset, and gives 0 instead of a negative rate.
    EXPECT_EQ(ratesAfter(0.05, {{"eth0", {9100, 10}}, {"wlan0", {100, 100}}}), Rates(500, 0));
    primary = "wlan0";
    monitor.refreshTopology();
    // The counts of wlan0 were kept while eth0 was still the primary interface. The change
    // therefore gives a true rate at once: 400 - 100 and 200 - 100 over one second.
    EXPECT_EQ(ratesAfter(1, {{"wlan0", {400, 200}}}), Rates(300, 100));
    // An interface missing from the table has no rate, and the peak stays what it was.
    EXPECT_EQ(ratesAfter(1, {}), Rates(0, 0));
    EXPECT_EQ(monitor.peakDown, 2000);

    // With 90 samples kept and the newest numbered 92, those left are 3 to 92. The second, with
    // 2000, is gone and the third, with 500, remains, so the peak falls to 500: it covers just the
    // samples in the history.
    while (monitor.history->last().id < 92)
        monitor.sampleCounters();
    EXPECT_EQ(monitor.history->size(), 90);
    EXPECT_EQ(monitor.peakDown, 500);
}

TEST_F(FakeNetworkTest, SlowsDownWhenNothingShowsItsData)
{
    // Lets the observers act on the state just set before time moves, then counts the samples and
    // the topology readings of 120 seconds.
    const auto workInTwoMinutes = [&] {
        Observer::flush();
        const qint64 samples = monitor.history->last().id;
        topologyReadings = 0;
        clock.advance(120);
        return std::pair(monitor.history->last().id - samples, topologyReadings);
    };
    using Work = std::pair<qint64, int>;
    monitor.start();
    ASSERT_TRUE(waitUntil([&] { return topologyReadings == 2; }));
    // With nothing on show there is a sample every 10 seconds and a topology reading every 60.
    EXPECT_EQ(workInTwoMinutes(), Work(12, 2));
    {
        const VisibleWindow window;
        // A visible window brings a sample every second and a topology reading every 5.
        EXPECT_EQ(workInTwoMinutes(), Work(120, 24));
    }
    AppState::shared().statusItems = {StatusItemKind::network};
    // The item in the strip needs fresh rates but no fresh topology: samples each second, topology
    // once a minute.
    EXPECT_EQ(workInTwoMinutes(), Work(120, 2));
    PowerState::shared().isLowPowerMode = true;
    // Low power mode halves the samples to one in 2 seconds. With the screens asleep as well it is
    // one in 20.
    EXPECT_EQ(workInTwoMinutes().first, 60);
    PowerState::shared().screensAsleep = true;
    EXPECT_EQ(workInTwoMinutes().first, 6);

    // These objects are shared by the whole process, so the next test would inherit the slow pace.
    PowerState::shared().isLowPowerMode = false;
    PowerState::shared().screensAsleep = false;
    AppState::shared().statusItems = QSet<StatusItemKind>();
}

TEST_F(FakeNetworkTest, RetriesThePublicAddressSoonAndRenewsItSeldom)
{
    const VisibleWindow window;
    record.status = "fail";
    monitor.start();
    ASSERT_TRUE(waitUntil([&] { return topologyReadings == 2; }));
    // After 32 seconds one retry has failed as well; the next falls within the following second
    // and finds the good record.
    clock.advance(32);
    EXPECT_EQ(lookups, 2);
    EXPECT_TRUE(monitor.publicIPError && !monitor.publicIP.value());

    record.status = "success";
    clock.advance(1);
    EXPECT_EQ(monitor.publicIP.value(), record);
    EXPECT_FALSE(monitor.publicIPError);
    record.city = "Elsewhere";
    // A good address is kept for about ten minutes: the changed city is not asked for after 600
    // seconds but is there one second later.
    clock.advance(600);
    EXPECT_EQ(lookups, 3);
    clock.advance(1);
    EXPECT_EQ(monitor.publicIP.value(), record);
    // Two lookups have succeeded by now, with only the city changed between them, and the widgets
    // were reloaded once.
    EXPECT_EQ(widgetReloads, 1);

    record.query = "192.0.2.2";
    addresses["eth0"].ipv4 = {"10.0.0.3"};
    // A new local address may mean another network, so the public address is asked for again
    // without waiting for its time.
    monitor.refreshTopology();
    EXPECT_EQ(widgetReloads, 2);
    addresses["eth0"].ipv4.clear();
    monitor.refreshTopology();
    // Four lookups were done before the local address changed. Five in all means that the change
    // and the loss of the address together cost just one.
    EXPECT_EQ(lookups, 5);
}

TEST_F(FakeNetworkTest, ServicesAreConnectedByRoutableAddresses)
{
    // Both addresses are link-local, which an interface can give itself without any network, so
    // they do not make its service connected.
    addresses["wlan0"] = {{"169.254.3.4"}, {"fe80::9"}};
    configuration.services = {{"1", "Cable", "eth0"}, {"2", "Wi-Fi", "wlan0"}, {"3", "Office"}};
    configuration.wifi = {{.interfaceName = "wlan0", .ssid = "Home"}};
    monitor.refreshTopology();
    EXPECT_THAT(serviceTexts(monitor), ElementsAre("Cable eth0 up", "Wi-Fi wlan0 down", "Office - down"));
    // The link-local address of eth0 is left out although it is written in capitals.
    EXPECT_THAT(monitor.ipv6.value(), ElementsAre("2001:db8::2"));
    // The Wi-Fi details belong to wlan0, which is not the primary interface.
    EXPECT_FALSE(monitor.wifi.value() || monitor.wifiSSID.value());

    // No service lists this interface. Its name marks it as a tunnel, so the VPN without an
    // interface counts as the one that is up, and the primary service is made up from the
    // interface name alone.
    primary = "tun0";
    monitor.refreshTopology();
    EXPECT_EQ(serviceTexts(monitor).last(), "Office - up");
    EXPECT_EQ(monitor.primaryService.value(), (NetService{"tun0", "tun0", "tun0", NetService::Kind::vpn, true}));
}

TEST_F(FakeNetworkTest, APrimaryTunnelIsTheVPN)
{
    // A listed link is of the kind that the configuration says; one that is not yet goes by its name and kind.
    configuration.services = {{"1", "Cable", "eth0"},
                              {"3", "Office"},
                              {"2", "Tap", "tap0", InterfaceType::vpn},
                              {"4", "PPPoE", "ppp1", InterfaceType::ppp},
                              {"5", "Bridge", "tap5", InterfaceType::bridge}};
    // The names corp, home and dsl tell nothing, so it is the kernel's kind that makes the first
    // two VPNs and leaves the third as other. The entry for tap0 agrees with its listed service,
    // which is then the one that comes up instead of Office.
    linkKinds = {{"tap0", "tun"}, {"corp", "tun"}, {"home", "wireguard"}, {"dsl", "ppp"}, {"br0", "bridge"}};
    using enum NetService::Kind;
    // The primary interface, the services that it brings up besides the cable, and the primary service's kind.
    const std::tuple<QString, QString, NetService::Kind> cases[] = {
        {"utun4", "Office", vpn},  {"tun0", "Office", vpn}, {"tap3", "Office", vpn}, {"wg0", "Office", vpn},
        {"ipsec0", "Office", vpn}, {"corp", "Office", vpn}, {"home", "Office", vpn}, {"tap0", "Tap", vpn},
        {"ppp0", "", other},       {"dsl", "", other},      {"ppp1", "", other},     {"tap5", "", bridge},
        {"eth1", "", other},       {"br0", "", other},
    };
    for (const auto& [name, up, kind] : cases) {
        primary = name;
        monitor.refreshTopology();
        QStringList connected;
        for (const NetService& service : monitor.services.value()) {
            // The cable has a routable address in every case and would be in each list.
            if (service.connected && service.name != "Cable")
                connected.append(service.name);
        }
        EXPECT_EQ(connected.join(','), up) << name;
        EXPECT_EQ(monitor.primaryService.value()->kind, kind) << name;
    }
}

TEST(NetworkConfiguration, APointToPointLinkIsAVPNOnlyWhereNetworkManagerSaysSo)
{
    // NetworkManager's type of the connection on the link, whether a VPN of a plug-in is active, and what it is.
    const std::tuple<QString, bool, QString, NetService::Kind> cases[] = {
        {"vpn", false, "VPN", NetService::Kind::vpn},       {"", true, "VPN", NetService::Kind::vpn},
        {"", false, "PPP", NetService::Kind::other},        {"pppoe", true, "PPPoE", NetService::Kind::other},
        {"pppoe", false, "PPPoE", NetService::Kind::other},
    };
    // The connection's own type comes first: a PPPoE line stays one even while a VPN is active
    // elsewhere. Only when that type is empty does the active VPN decide.
    for (const auto& [connection, isVPNActive, name, kind] : cases) {
        const auto [type, described] = pointToPointLink(connection, isVPNActive);
        EXPECT_EQ(described, name) << connection << isVPNActive;
        // The interface is called ppp0 each time, so the kind has to follow from the type and the
        // description.
        EXPECT_EQ(classifyService(type, described, "ppp0"), kind) << connection << isVPNActive;
    }
}

TEST_F(FakeNetworkTest, TheDemoIsOneComputerOnItsWiFi)
{
    configuration.services = {{"1", "Cable", "eth0"}};
    configuration.wifi = {{.interfaceName = "eth0", .ssid = "Home"}};
    // The copy still reads this fixture's fields, so the demo monitor has a cable and a real
    // address beneath it that the sample data must cover.
    NetworkSources demoSources = sources();
    demoSources.isDemo = true;
    NetworkMonitor demo(clock, demoSources);
    demo.refreshTopology();
    EXPECT_EQ(demo.primaryInterface.value(), "wlp0s20f3");
    EXPECT_EQ(demo.primaryService.value(), demoServices().first());
    EXPECT_EQ(demo.primaryService.value()->kind, NetService::Kind::wifi);
    EXPECT_EQ(demo.wifi.value(), demoWiFi());
    EXPECT_EQ(std::tuple(demo.wifiRSSI.value(), demo.wifiTxRate.value(), demo.wifiSSID.value()),
              std::tuple(std::optional(-51), std::optional(1201.0), std::optional<QString>()));
    EXPECT_THAT(demo.ipv4.value(), ElementsAre("192.168.1.24"));
    // The link's own address stays at hand beside the sample's.
    EXPECT_THAT(demo.ownIPv4.value(), ElementsAre("10.0.0.2"));

    // The demo still follows the real link: without a primary interface it shows no sample network
    // either.
    primary.reset();
    demo.refreshTopology();
    EXPECT_FALSE(demo.primaryInterface.value() || demo.primaryService.value() || demo.wifi.value());
}

TEST(NetworkDemo, TheProcessesMoveNoMoreThanTheInterface)
{
    double up = 0;
    double down = 0;
    for (const ProcessTraffic& process : demoProcesses()) {
        up += process.up;
        down += process.down;
    }
    // The processes have fixed rates while the interface's vary with the step, so the sums must
    // fit under the lowest sample, not just the first.
    for (qint64 step = 0; step < 100'000; ++step) {
        const TrafficSample whole = demoTrafficSample(step);
        ASSERT_LE(up, whole.up) << step;
        ASSERT_LE(down, whole.down) << step;
    }
}

TEST(NetworkMonitor, FollowsTheLinkDownAndUp)
{
    // Only the kernel's notices can move it: the sampler's clock stands still.
    ManualClock clock;
    NetworkMonitor monitor(clock, NetworkSources::system());
    QObject widget;
    int reloads = 0;
    WidgetCenter::onReload(&widget, [&] { ++reloads; });
    monitor.start();
    // The reload and the services come from separate readings, so both are waited for before the
    // starting state is checked.
    ASSERT_TRUE(waitUntil([&] { return reloads == 1 && !monitor.services.value().isEmpty(); }));
    EXPECT_THAT(serviceTexts(monitor), ElementsAre("Ethernet eth0 up"));
    EXPECT_THAT(monitor.ipv4.value(), ElementsAre("192.168.77.10"));
    EXPECT_THAT(monitor.ipv6.value(), ElementsAre("2001:db8:77::10"));

    // The first outage is made with the uplink command, the second by taking down the router's end
    // of the line. Each is undone before the next, so both begin online.
    const std::pair<QString, QString> outages[] = {
        {"uplink down", "uplink up"},
        {"on router1 ip link set client down", "on router1 ip link set client up"},
    };
    for (const auto& [unplug, plug] : outages) {
        shell(unplug);
        EXPECT_TRUE(waitUntil([&] { return !monitor.isOnline; })) << unplug;
        // Being offline clears the address but is not a failed lookup, so no error is shown for
        // it.
        EXPECT_FALSE(AppState::shared().isOnline || monitor.publicIP.value() || monitor.publicIPError);
        EXPECT_FALSE(monitor.primaryService.value());
        EXPECT_THAT(serviceTexts(monitor), ElementsAre("Ethernet eth0 down"));

        shell(plug);
        ASSERT_TRUE(waitUntil([&] { return monitor.isOnline && AppState::shared().isOnline; }));
        // The clock does not run by itself, so the lookup that follows the reconnection needs this
        // push.
        clock.advance(2);
        ASSERT_TRUE(waitUntil([&] { return monitor.publicIP.value().has_value(); }));
        EXPECT_EQ(monitor.publicIP.value()->query, "198.51.100.1");
    }
}

TEST(NetworkMonitor, ReadsTheKernelsByteCounts)
{
    const auto statistics = [] {
        const auto count = [](const char* name) {
            // A file that cannot be read counts as 0, which the checks on the download below would
            // reveal.
            return readFile(QString("/sys/class/net/eth0/statistics/") + name).value_or("").trimmed().toULongLong();
        };
        return ByteCounts{count("rx_bytes"), count("tx_bytes")};
    };
    // A download makes the two directions differ by far, so that a swap or a wrong field shows.
    const ByteCounts start = statistics();
    wait(fetchData("http://lab.test/bytes/300000", "*/*"));
    // Read just before and just after the table, because other packets may pass in between. The
    // counts only grow, so the table's value has to lie within the two.
    const ByteCounts before = statistics();
    const ByteCounts read = interfaceCounters().value("eth0");
    const ByteCounts after = statistics();
    // Makes sure that the download told the directions apart: over 300,000 bytes came in and under
    // 100,000 went out.
    ASSERT_GT(before.rx - start.rx, 300'000U);
    ASSERT_LT(before.tx - start.tx, 100'000U);
    EXPECT_TRUE(before.rx <= read.rx && read.rx <= after.rx) << read.rx;
    EXPECT_TRUE(before.tx <= read.tx && read.tx <= after.tx) << read.tx;
}

TEST(NetworkMonitor, ThePrimaryInterfaceIsTheOneThatTakesTheTraffic)
{
    // A route for half of all addresses is more specific than the default route, so the kernel
    // prefers it, and side comes before eth0 although eth0 still has the default.
    shell("on client sh -c 'ip link add side type veth peer name side-peer && ip link set side-peer up && "
          "ip link set side up && ip route add 0.0.0.0/1 dev side'");
    EXPECT_TRUE(waitUntil([] { return NetworkPath::current().interfaces == QStringList{"side", "eth0"}; }));
    // Without any default route left, eth0 is still the interface named.
    shell("on client sh -c 'ip link delete side && ip route delete default'");
    EXPECT_THAT(NetworkPath::current().interfaces, ElementsAre("eth0"));
    shell("uplink up");
}

TEST(NetworkMonitor, ATunnelThatTakesTheTrafficIsTheVPN)
{
    // A tunnel is up while a program holds it. It needs no address: its packets take one of eth0.
    // A tunnel of IP packets or, as a tap, of Ethernet frames.
    const QString tunnel = "on client python3 -c \"import fcntl, os, signal, struct; "
                           "fcntl.ioctl(os.open('/dev/net/tun', os.O_RDWR), 0x400454ca, struct.pack('16sH', b'%1', "
                           "%2)); print(flush=True); signal.pause()\"";
    const QString pair = "ip netns add side7 && ip link add %1 type veth peer name peer7 netns side7 && "
                         "ip -n side7 link set peer7 up";
    using enum NetService::Kind;
    // The link, what makes it, and the kind and the name that it is taken for.
    const std::tuple<QString, QString, NetService::Kind, QString> cases[] = {
        {"corp7", tunnel.arg("corp7", "0x1001"), vpn, "VPN"},
        {"tap7", tunnel.arg("tap7", "0x1002"), vpn, "VPN"},
        {"cable7", pair.arg("cable7"), ethernet, "Ethernet"},
    };
    ManualClock clock;
    NetworkMonitor monitor(clock, NetworkSources::system());
    for (const auto& [name, make, kind, words] : cases) {
        // Made anew in each round and destroyed at its end, so that no tunnel outlives its case.
        std::optional<Background> holder;
        // Only the tunnels' commands begin with "on ": they go on running and must be held in the
        // background, and their first output says that the link is there. The pair of cables is
        // made by a command that ends.
        if (make.startsWith("on ")) {
            holder.emplace(make);
            ASSERT_TRUE(holder->process.waitForReadyRead(30000));
        } else {
            shell("on client sh -c '" + make + "'");
        }
        shell("on client sh -c 'ip link set " + name + " up && ip route add 0.0.0.0/1 dev " + name + "'");
        // The configuration arrives later than the routes, so the monitor reads again in each
        // round until the link is both primary and listed.
        EXPECT_TRUE(waitUntil([&] {
            monitor.refreshTopology();
            const QList<NetService> services = monitor.services;
            return monitor.primaryInterface.value() == name &&
                   std::ranges::find(services, name, &NetService::bsdName) != services.end();
        })) << name;
        const NetService service = *monitor.primaryService.value();
        EXPECT_EQ(service.kind, kind) << name;
        EXPECT_EQ(service.name, words) << name;
        // None of these links has a routable address. A VPN that carries the traffic counts as
        // connected all the same, while a cable does not.
        EXPECT_EQ(service.connected, kind == vpn) << name;
        // Not every case leaves a link and a namespace to delete, so complaints are dropped and
        // the command ends with true.
        shell("on client sh -c 'ip link delete " + name + " 2>/dev/null; ip netns delete side7 2>/dev/null; true'");
    }
}

TEST(NetworkMonitor, NamesTheKernelsLinksWhereNetworkManagerIsAbsent)
{
    // A bridge with a port whose peer is elsewhere, an idle tunnel and one that is up: ports and idle tunnels are no
    // service.
    shell("on client sh -c 'ip netns add side9 && ip link add port9 type veth peer name peer9 netns side9 && "
          "ip -n side9 link set peer9 up && ip link add br9 type bridge && ip link set port9 master br9 && "
          "ip link set port9 up && ip link set br9 up && ip address add 198.18.9.1/24 dev br9 && "
          "ip tuntap add idle9 mode tun && ip tuntap add tun9 mode tun && ip link set tun9 up'");
    ManualClock clock;
    NetworkMonitor monitor(clock, NetworkSources::system());
    // The whole list is compared, so port9 or idle9 turning up would fail the test. The tunnel
    // tun9 is up as a link but has no address and is not primary, so its service is down.
    const QStringList expected{"Ethernet eth0 up", "Bridge br9 up", "VPN tun9 down"};
    EXPECT_TRUE(waitUntil([&] {
        monitor.refreshTopology();
        return serviceTexts(monitor) == expected;
    })) << serviceTexts(monitor).join(", ").toStdString();
    QList<NetService::Kind> kinds;
    for (const NetService& service : monitor.services.value())
        kinds.append(service.kind);
    using enum NetService::Kind;
    EXPECT_THAT(kinds, ElementsAre(ethernet, bridge, vpn));
    EXPECT_EQ(monitor.primaryService.value()->name, "Ethernet");
    shell("on client sh -c 'ip link delete br9 && ip link delete port9 && ip link delete idle9 && "
          "ip link delete tun9 && ip netns delete side9'");
}

TEST(NetworkMonitor, TakesWiFiAndVPNsFromNetworkManagerWhileItRuns)
{
    ManualClock clock;
    NetworkMonitor monitor(clock, NetworkSources::system());
    {
        Background manager("python3 " PELORIN_SOURCE_FOLDER "/tests/network-status/network_manager.py");
        ASSERT_TRUE(waitUntil([&] { return manager.process.canReadLine(); }))
            << manager.process.readAllStandardError().toStdString();
        monitor.refreshTopology();
        ASSERT_TRUE(waitUntil([&] { return monitor.wifi.value().has_value(); }));
        // While the service runs, its word counts: eth0, an Ethernet link to the kernel, is listed
        // as Wi-Fi.
        EXPECT_THAT(serviceTexts(monitor), ElementsAre("Wi-Fi eth0 up", "Office - down", "Home - down"));
        EXPECT_EQ(monitor.primaryService.value()->kind, NetService::Kind::wifi);
        // The network's name holds markup and must come through unchanged.
        EXPECT_EQ(monitor.wifiSSID.value(), "Harbour <b>5</b>");
        EXPECT_EQ(monitor.wifi.value(),
                  (WiFiDetails{.channel = 149, .band = "5 GHz", .security = "WPA2/WPA3 Personal", .txRate = 866.7}));
    }
    // The process has been ended with the block above, but its name may stay on the bus a moment
    // longer. Reading before it is gone could still take the service for present.
    ASSERT_TRUE(waitUntil([] {
        return !shell("dbus-send --system --print-reply --dest=org.freedesktop.DBus / "
                      "org.freedesktop.DBus.ListNames")
                    .contains("NetworkManager");
    }));
    monitor.refreshTopology();
    ASSERT_TRUE(waitUntil([&] { return !monitor.wifi.value(); }));
    // Without the service the kernel's view is back, and eth0 is a cable again.
    EXPECT_THAT(serviceTexts(monitor), ElementsAre("Ethernet eth0 up"));
}
