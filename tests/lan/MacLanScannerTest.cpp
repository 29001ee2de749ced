/*
 * Checks how a LAN scan turns into a list of hosts and services, from the pure steps up to whole
 * scans. The first tests feed fixed text and addresses to the parser, the note and the subnet
 * choice. The later ones run a scanner: against simulated hosts in real time, then twice on a
 * manual clock, where the test decides when a scan's time has passed. Scans run in the background,
 * so results are read after waiting for isScanning to turn false or for a service to appear.
 */
#include "lan/MacLanScanner.h"

#include "support/ManualClock.h"
#include "support/Support.h"

using namespace pelorin;
using testing::ElementsAre;

TEST(LanHost, ListsOnlyDevicesInTheOrderOfTheirLastOctet)
{
    const QList<LanHost> hosts = parseARPTable("? (10.0.0.10) at 02:00:00:00:00:0a on eth0 [ethernet]\n"
                                               "? (172.16.0.1) at 02:00:00:00:01:01 on wlan0\n"
                                               "? (10.0.0.9) at 2:0:0:0:0:9 on eth0\n"
                                               "? (10.0.0.1) at 02:00:00:00:00:01 on eth0\n"
                                               "? (225.1.2.30) at 01:00:5e:01:02:1e on eth0\n\n"
                                               "? (10.0.0.2) at (incomplete) on eth0\n"
                                               "? (10.0.0.255) at 02:00:00:00:00:ff on eth0\n"
                                               "? (10.0.0.3) at ff:ff:ff:ff:ff:ff on eth0\n"
                                               "? (224.0.0.251) at 01:00:5e:00:00:fb on eth0\n"
                                               "? (239.1.1.1) at 01:00:5e:01:01:01 on eth0\n"
                                               "? (10.0.0.4) at 02:00:00:00:00:04 on\n"
                                               "? (10.0.0.5) near 02:00:00:00:00:05 on eth0\n"
                                               "? )10.0.0.6( at 02:00:00:00:00:06 on eth0\n");
    EXPECT_THAT(hosts, ElementsAre(LanHost{"172.16.0.1", "02:00:00:00:01:01", "wlan0"},
                                   LanHost{"10.0.0.1", "02:00:00:00:00:01", "eth0"},
                                   LanHost{"10.0.0.9", "2:0:0:0:0:9", "eth0"},
                                   LanHost{"10.0.0.10", "02:00:00:00:00:0a", "eth0"},
                                   LanHost{"225.1.2.30", "01:00:5e:01:02:1e", "eth0"}));
}

TEST(LanHost, OwnAddressComesBeforeTheGuessAtARouter)
{
    EXPECT_EQ(noteText({"10.0.0.1"}, {"10.0.0.1"}), "This computer");
    EXPECT_EQ(noteText({"10.0.0.1"}, {"10.0.0.5", "10.0.0.1"}), "Likely router");
    // The whole last octet counts: 11 ends in the digit 1 but is no guess at a router.
    EXPECT_EQ(noteText({"10.0.0.11"}, {}), "");
}

TEST(MacLanScanner, SweepsTheSubnetOfTheFirstRoutableAddress)
{
    // The link-local 169.254 address is passed over, and the first one after it wins over
    // 10.1.0.5.
    EXPECT_EQ(subnetPrefix({"169.254.3.4", "10.0.0.5", "10.1.0.5"}), "10.0.0");
    EXPECT_EQ(subnetPrefix({"169.254.3.4"}), std::nullopt);
    // A malformed address is not passed over like a link-local one: it ends the search, although a
    // usable address follows.
    EXPECT_EQ(subnetPrefix({"10.0.5", "10.0.0.5"}), std::nullopt);
}

TEST(MacLanScanner, FindsHostsAtBothEndsOfTheSubnetWithoutAvahi)
{
    shell("python3 -m lan 2 254");
    int scans = 0;
    MacLanScanner scanner([&] {
        ++scans;
        return QStringList{"192.168.77.10"};
    });
    scanner.start();
    // A start during a running scan is ignored, which the count of calls for the addresses shows:
    // it stays at 1.
    scanner.start();
    ASSERT_TRUE(waitUntil([&] { return !scanner.isScanning; }));

    EXPECT_EQ(scans, 1);
    EXPECT_EQ(scanner.subnet.value(), "192.168.77.0/24");
    // The kernel has no neighbour entry for the client itself.
    EXPECT_THAT(scanner.hosts.value(), ElementsAre(LanHost{"192.168.77.1", "02:00:00:77:00:01", "eth0"},
                                                   LanHost{"192.168.77.2", "02:00:00:77:01:02", "eth0"},
                                                   LanHost{"192.168.77.10", "02:00:00:77:00:10", "eth0"},
                                                   LanHost{"192.168.77.254", "02:00:00:77:01:fe", "eth0"}));
    EXPECT_TRUE(scanner.services.value().isEmpty());
}

TEST(MacLanScanner, ANewScanGoesOnBrowsingWhenTheTailOfTheEarlierOneEnds)
{
    Background avahi("python3 -uc \"import lan, signal; daemon = lan.Avahi('client'); print(); signal.pause()\"");
    // The script prints a line once its daemon object exists, so output means that browsing can
    // begin.
    ASSERT_TRUE(avahi.process.waitForReadyRead(30000));
    ManualClock clock;
    // With no address there is no subnet to sweep, which leaves the browsing for services as the
    // thing under test.
    MacLanScanner scanner([] { return QStringList(); }, clock);
    scanner.start();
    clock.advance(2);
    ASSERT_TRUE(waitUntil([&] { return !scanner.isScanning; }));
    // The first scan started at 0 and the second starts at 5, so the step to 6.5 has both scans'
    // timers in play.
    clock.advance(3);
    scanner.start();
    clock.advance(1.5);

    // Published only now, so the name can come only from browsing that is still going on after the
    // clock's last step.
    const Background printer("avahi-publish -s Late _ipp._tcp 631 2>/dev/null");
    ASSERT_TRUE(waitUntil([&] { return scanner.services.value().contains("Late"); }));
    EXPECT_THAT(scanner.services.value()["Late"], ElementsAre("Printer"));
}

TEST(MacLanScanner, TheSampleNetworkNeedsNoPacket)
{
    ManualClock clock;
    bool hasAskedForAddresses = false;
    MacLanScanner scanner(
        [&] {
            hasAskedForAddresses = true;
            return QStringList{"192.168.77.10"};
        },
        clock, LanSource::sample);
    scanner.start();
    EXPECT_TRUE(scanner.isScanning);
    // The subnet is known straight after the start, before the clock moves.
    EXPECT_EQ(scanner.subnet.value(), "192.168.1.0/24");
    clock.advance(2);
    ASSERT_TRUE(waitUntil([&] { return !scanner.isScanning; }));
    EXPECT_FALSE(hasAskedForAddresses) << "Its own address is the sample's.";
    EXPECT_EQ(scanner.hosts.value().size(), 6);
    EXPECT_EQ(scanner.hosts.value().value(1), (LanHost{"192.168.1.24", "a4:c3:f0:5d:21:8e", "wlp0s20f3"}));
    EXPECT_THAT(scanner.services.value()["nas"], ElementsAre("File sharing", "SSH", "Web"));
}
