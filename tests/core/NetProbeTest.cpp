/*
 * Probes a test network of two routers and a server, and checks the matching of ICMP replies on
 * packets built by hand. An echo that gets no answer gives an empty result, while a name that
 * can't be resolved or a socket that can't be opened throws ProbeError. Two tests need other
 * rights than the rest: one runs where ping sockets are refused, the other starts this program
 * again in a namespace of its own.
 */
#include "core/NetProbe.h"
#include "support/Support.h"

#include <QtEndian>

#include <netinet/in.h>

using namespace pelorin;
using namespace pelorin::NetProbe;
using Kind = EchoReply::Kind;

TEST(NetProbe, HearsEachRouterAndTheServerWithoutPrivileges)
{
    // Root may open raw sockets, so a pass as root would not show that an ordinary user can probe.
    ASSERT_NE(geteuid(), 0U);
    struct Case {
        const char* target;
        int ttl;
        Kind kind;
        const char* from;
    };
    // The server is three hops away: with a TTL of 1 or 2 the packet expires at the first or
    // second router, and with 3 it arrives. An address without a route is reported by the second
    // router. An IPv6 address may stand in brackets.
    const Case cases[] = {
        {"server.test", 1, Kind::timeExceeded, "192.168.77.1"},
        {"server.test", 2, Kind::timeExceeded, "198.51.100.2"},
        {"server.test", 3, Kind::echo, "203.0.113.10"},
        {"192.0.2.1", 64, Kind::unreachable, "198.51.100.2"},
        {"v6only.test", 1, Kind::timeExceeded, "2001:db8:77::1"},
        {"v6only.test", 2, Kind::timeExceeded, "2001:db8:1::2"},
        {"[2001:db8:2::10]", 3, Kind::echo, "2001:db8:2::10"},
        {"2001:db8:9::1", 64, Kind::unreachable, "2001:db8:1::2"},
    };
    for (const Case& probe : cases) {
        const auto reply = ICMPSocket(resolve(probe.target)).echo(7, probe.ttl, 300, 20);
        ASSERT_TRUE(reply) << probe.target << ' ' << probe.ttl;
        EXPECT_EQ(reply->kind, probe.kind) << probe.target << ' ' << probe.ttl;
        EXPECT_EQ(reply->from, probe.from);
    }
    EXPECT_FALSE(ICMPSocket(resolve("blackhole.test")).echo(1, {}, 0, 0.2));
}

TEST(NetProbe, AnAnswerThatCameTooLateDoesNotSpoilTheNextEcho)
{
    ICMPSocket socket(resolve("server.test"));
    EXPECT_FALSE(socket.echo(1, 1, 56, 0));
    EXPECT_FALSE(socket.echo(2, 64, 56, 0));
    EXPECT_EQ(socket.echo(3, 2, 56, 20).value_or(EchoReply{}).from, "198.51.100.2");
}

TEST(NetProbe, MatchesOnlyWholeAnswersToItsOwnEcho)
{
    for (const char* host : {"server.test", "v6only.test"}) {
        const ICMPSocket socket(resolve(host));
        // The header of an echo request: type 8 in the first byte, the identifier at bytes 4 and
        // 5, and the sequence number 9 in the last two.
        QByteArray quoted = QByteArray::fromHex("0800000000000009");
        qToBigEndian(socket.ident(), quoted.data() + 4);
        // 0x46 stands for IP version 4 and a header of 6 words, so 24 bytes. That is longer than
        // the usual 20, and a matcher that assumed 20 would look in the wrong place.
        const QByteArray header = '\x46' + QByteArray(23, 0);
        // For IPv4: 24 bytes of outer header, 8 of ICMP with type 11, 24 of quoted header and the
        // 8 quoted bytes, 64 in all. For IPv6 the report starts at the ICMPv6 header: 8 bytes,
        // then 40 of quoted header and the 8 quoted bytes.
        const QByteArray report = socket.target().isV6 ? '\x03' + QByteArray(47, 0) + quoted
                                                       : header + '\x0B' + QByteArray(7, 0) + header + quoted;
        EXPECT_EQ(socket.matchReply(report, 9), Kind::timeExceeded);
        EXPECT_FALSE(socket.matchReply(report, 8));
        // Each shorter piece is copied to a block of exactly its size, so reading past the end
        // would leave the allocation instead of finding the rest of the report.
        for (qsizetype size = 0; size < report.size(); ++size) {
            const std::vector<char> exact(report.begin(), report.begin() + size);
            EXPECT_FALSE(socket.matchReply({exact.data(), size}, 9)) << size;
        }
        // 0x4F claims an IPv4 header of 15 words, 60 of the 64 bytes, which leaves no room for the
        // rest. For IPv6 the same byte is the message type, and no longer says that time was
        // exceeded.
        EXPECT_FALSE(socket.matchReply(QByteArray(report).replace(0, 1, "\x4F"), 9));
    }
    // The words add up to 0x2DDF0; the carry of 2 goes back in for 0xDDF2, whose complement is
    // 0x220D. An odd last byte counts as the high half of a word: 0xFF00 gives 0x00FF.
    EXPECT_EQ(checksum(QByteArray::fromHex("0001f203f4f5f6f7")), 0x220D);
    EXPECT_EQ(checksum(QByteArray::fromHex("ff")), 0x00FF);
}

TEST(NetProbe, SaysSoWhereIcmpIsNotPermittedAndHowToAllowIt)
{
    if (!withoutPingSockets("NetProbe.SaysSo*"))
        return;
    for (const char* target : {"127.0.0.1", "::1"}) {
        try {
            ICMPSocket socket(resolve(target));
            ADD_FAILURE() << "a socket for " << target;
        } catch (const ProbeError& error) {
            // The advice is kept by itself and also ends the full description, so a caller can
            // show either.
            EXPECT_EQ(error.kind, ProbeError::Kind::socket);
            EXPECT_EQ(error.errorDescription(),
                      QString("Couldn't open an ICMP socket (Permission denied). ") + refusedPingAdvice);
            EXPECT_EQ(error.advice, refusedPingAdvice);
        }
    }
}

TEST(NetProbe, FallsBackToARawSocketWherePingSocketsAreForbidden)
{
    // In a network namespace of its own, the root of a new user namespace may open raw sockets but no ping sockets.
    if (!qEnvironmentVariableIsSet("WITH_RAW_ICMP")) {
        // The child runs this same test with the variable set and so takes the branch below; its
        // own report of one passed test is what counts here. Loopback starts out down in a new
        // network namespace and has to be brought up first.
        const QString output = shell("WITH_RAW_ICMP=1 unshare --user --map-root-user --net sh -c 'ip link set lo up && "
                                     "exec env QT_QPA_PLATFORM=offscreen " +
                                     QCoreApplication::applicationFilePath() + " --gtest_filter=NetProbe.FallsBack*'");
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output;
        return;
    }
    // The premise of the test: if a ping socket could be opened here, the echoes below would not
    // show that the raw one works.
    const FileDescriptor pingSocket(socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP));
    ASSERT_FALSE(pingSocket.isOpen());
    for (const char* host : {"127.0.0.1", "::1"}) {
        ICMPSocket probe(resolve(host));
        const auto reply = probe.echo(5, 64, 56, 5);
        ASSERT_TRUE(reply) << host;
        EXPECT_EQ(reply->kind, Kind::echo) << host;
        EXPECT_EQ(reply->from, host);
    }
}

TEST(NetProbe, ResolvesAndConnects)
{
    // The space in front stays in the message, so the name is reported just as it was given.
    EXPECT_THAT([] { resolve(" nowhere.test"); },
                testing::ThrowsMessage<ProbeError>(testing::StrEq("Couldn't resolve “ nowhere.test”.")));
    EXPECT_EQ(reverseName("192.168.77.1"), "router1.test");
    // Text that is a name already, and an address that has no name, both give no value.
    EXPECT_EQ(reverseName("router1.test"), std::nullopt);
    EXPECT_EQ(reverseName("192.0.2.1"), std::nullopt);
    EXPECT_GT(tcpConnect(resolve("v6only.test"), 443, 20), 0);
    // A refused connection and one that gets no answer in time look the same to the caller: no
    // value.
    EXPECT_FALSE(tcpConnect(resolve("server.test"), 9, 20));
    EXPECT_FALSE(tcpConnect(resolve("blackhole.test"), 80, 0.1));
}
