/*
 * Checks the functions that turn raw readings into what is displayed: rates, service kinds,
 * interface counters, Wi-Fi details and graph points. Nearly all run on values written out here,
 * with no network or clock. The binary inputs are built byte by byte with small helpers, so that
 * damaged ones can be made by changing a length or cutting off the end.
 */
#include "network-status/InterfaceCounters.h"
#include "network-status/NetService.h"
#include "network-status/RateFormat.h"
#include "network-status/WiFiDetails.h"
#include "network-status/views/TrafficGraph.h"
#include "platform/NetworkManager.h"
#include "support/Support.h"

#include <QtEndian>

#include <linux/nl80211.h>

using namespace pelorin;

TEST(RateFormat, ChoosesUnitAndDecimalsBeforeRounding)
{
    // The unit and the number of decimals come from the exact value, and rounding follows. So
    // 999.6 stays in bytes and reads 1000 B/s, and 9,999,999 is still below ten megabytes and gets
    // 10.0, while 1e7 gets 10. GB is the largest unit.
    const std::tuple<double, QString, QString> cases[] = {
        {-5, "-5 B/s", "-5 B/s"},         {999.6, "1000 B/s", "1000 B/s"},     {1500, "2 KB/s", "1.50 KB/s"},
        {15'000, "15 KB/s", "15.0 KB/s"}, {999'999, "1000 KB/s", "1000 KB/s"}, {9'999'999, "10.0 MB/s", "10.00 MB/s"},
        {1e7, "10 MB/s", "10.0 MB/s"},    {3e9, "3.0 GB/s", "3.00 GB/s"},      {1.2e12, "1200 GB/s", "1200 GB/s"},
    };
    for (const auto& [value, compact, full] : cases) {
        EXPECT_EQ(formatRate(value, RateStyle::compact), compact);
        EXPECT_EQ(formatRate(value), full);
    }
}

TEST(NetService, ListsEnabledServicesInOrderWithTheirKinds)
{
    using enum NetService::Kind;
    // Services named in the order come first, without the disabled one, and the rest follow as
    // listed: e, d, a, b, c, f, g. A name decides the kind for Ethernet, as with d and c, but not
    // for e, which is Wi-Fi although it is called iPhone. Without a type, a has no interface and
    // counts as a VPN, while b has one and is other.
    const NetworkConfiguration configuration{
        .services = {{"a", "Nameless", std::nullopt, ""},
                     {"b", "CAN", "can0", ""},
                     {"off", "Off", "eth9", InterfaceType::ethernet, false},
                     {"c", "THUNDERBOLT 1", "en1", InterfaceType::ethernet},
                     {"d", "My iPhone", "en2", InterfaceType::ethernet},
                     {"e", "iPhone", "wlan0", InterfaceType::ieee80211},
                     {"f", "Tunnel", "tun0", "OpenVPN"},
                     {"g", "LTE", "wwan0", InterfaceType::wwan}},
        .serviceOrder = {"e", "off", "d"},
    };
    QList<std::pair<QString, NetService::Kind>> listed;
    for (const NetService& service : networkServices(configuration))
        listed.append({service.serviceID, service.kind});
    EXPECT_EQ(listed,
              (decltype(listed){
                  {"e", wifi}, {"d", iphone}, {"a", vpn}, {"b", other}, {"c", bridge}, {"f", vpn}, {"g", modem}}));
}

TEST(InterfaceCounters, WalksRecordsWithinTheirBounds)
{
    // Writes the four fields these cases vary, each at its place in a record of 160 bytes: length
    // at 0, type at 3, interface index at 12, received bytes at 96.
    const auto record = [](quint16 length, char type, quint16 index, quint64 received) {
        QByteArray bytes(160, 0);
        qToUnaligned(length, bytes.data());
        bytes[3] = type;
        qToUnaligned(index, bytes.data() + 12);
        qToUnaligned(received, bytes.data() + 96);
        return bytes;
    };
    // A count above 32 bits shows that the full width is read. Index 1 is the loopback interface,
    // lo.
    const QByteArray first = record(160, 18, 1, 1ULL << 40);
    const CounterTable expected{{"lo", {1ULL << 40, 0}}};
    // The later record of an interface replaces the earlier one.
    EXPECT_EQ(parseInterfaceCounters(record(160, 18, 1, 7) + first), expected);
    // An index without an interface is skipped, and so is a record of another type; otherwise its
    // 7 would replace the count.
    EXPECT_EQ(parseInterfaceCounters(record(160, 18, 9999, 7) + first + record(160, 12, 1, 7)), expected);
    // The last record claims 160 bytes but has 159, so it is not read.
    EXPECT_EQ(parseInterfaceCounters(first + record(160, 18, 1, 7).chopped(1)), expected);
    // A length of zero would never move the walk forward, so it ends there and the good record
    // behind it is not reached.
    EXPECT_EQ(parseInterfaceCounters(record(0, 18, 1, 7) + first), CounterTable());
}

TEST(WiFi, ReadsTheAnswersOfTheRadio)
{
    using namespace Netlink;
    const auto number = [](quint16 type, auto value) { return attribute(type, bytesOf(value)); };
    const auto survey = [&](qint8 noise, const QByteArray& more) {
        return attribute(NL80211_ATTR_SURVEY_INFO, number(NL80211_SURVEY_INFO_NOISE, noise) + more);
    };
    // The bit rate is in units of 100 kbit/s: 12010 is 1201 Mbit/s. Having an HE index is what
    // makes the link Wi-Fi 6.
    const QByteArray rate = number(NL80211_RATE_INFO_BITRATE32, 12010) + number(NL80211_RATE_INFO_HE_MCS, quint8(11));
    const QByteArray answers[] = {
        attribute(NL80211_ATTR_SSID, "Café") + number(NL80211_ATTR_WIPHY_FREQ, 5745) +
            number(NL80211_ATTR_CHANNEL_WIDTH, NL80211_CHAN_WIDTH_80),
        attribute(NL80211_ATTR_STA_INFO,
                  number(NL80211_STA_INFO_SIGNAL, qint8(-51)) + attribute(NL80211_STA_INFO_TX_BITRATE, rate)),
        survey(-92, attribute(NL80211_SURVEY_INFO_IN_USE, {})),
        survey(-60, {}),
        attribute(NL80211_ATTR_REG_ALPHA2, bytesOf("SG")),
        number(NL80211_ATTR_WIPHY_FREQ, 2412).chopped(1),
    };
    WiFiLink link;
    EXPECT_EQ(wifiDetails(link), WiFiDetails());
    // Each answer adds to the same link. The second survey lacks the in-use mark, so its -60 must
    // not replace -92; the last frequency is a byte short, so 5745 stays and gives channel (5745 -
    // 5000) / 5 = 149.
    for (const QByteArray& answer : answers)
        link.take(Attributes(answer));
    EXPECT_EQ(link.ssid, "Café");
    EXPECT_EQ(wifiDetails(link), (WiFiDetails{149, "5 GHz", "80 MHz", -92, "Wi-Fi 6 (802.11ax)", {}, "SG", -51, 1201}));
    EXPECT_FALSE(WiFiLink::read("eth0"));
}

TEST(WiFi, NamesChannelsSecurityAndQuality)
{
    // Mostly five MHz a channel: (2412 - 2407) / 5 = 1 and (6115 - 5950) / 5 = 33. The exceptions
    // are 2484, and 5935, which lies below the base of its own band.
    for (const auto& [frequency, channel] : {std::pair{2412, 1}, {2484, 14}, {5180, 36}, {5935, 2}, {6115, 33}})
        EXPECT_EQ(WiFiLink{.frequency = frequency}.channelNumber(), channel);

    const std::tuple<uint, uint, uint, QString> securities[] = {
        {0, 0, 0, "None (open)"},          {1, 0, 0, "WEP"},
        {1, 0x144, 0, "WPA Personal"},     {1, 0x144, 0x188, "WPA/WPA2 Personal"},
        {1, 0, 0x488, "WPA3 Personal"},    {1, 0, 0x288, "WPA2 Enterprise"},
        {1, 0, 0x2000, "WPA3 Enterprise"}, {1, 0, 0x888, "Enhanced Open"},
    };
    for (const auto& [flags, wpa, rsn, text] : securities)
        EXPECT_EQ(wifiDetails({.security = NetworkManager::security(flags, wpa, rsn)}).security, text);

    const std::tuple<int, QString, std::optional<bool>> grades[] = {
        {40, "Excellent", true}, {39, "Good", true}, {25, "Good", true},
        {24, "Fair", {}},        {15, "Fair", {}},   {14, "Poor", false},
    };
    // With noise at -90 the ratio is the signal plus 90, so each pair of cases sits on either side
    // of a limit: 40, 25 and 15.
    for (const auto& [ratio, label, good] : grades) {
        const auto quality = WiFiDetails{.noise = -90, .rssi = ratio - 90}.signalQuality();
        EXPECT_EQ(std::tie(quality.label, quality.good), std::tie(label, good));
    }
    // Without a noise reading there is no ratio, and even a strong signal gets no grade.
    EXPECT_EQ(WiFiDetails{.rssi = -50}.signalQuality().label, "");
}

TEST(TrafficGraph, EndsAtTheRightEdgeAndScalesEachDirectionOnItsOwn)
{
    // Eleven places over a width of 100 are 10 apart, with the newest sample at 100. Zero lies on
    // the middle line, 24; up is drawn above it and down below. The download peak of 1e7 reaches
    // 20 from the line and half of it 10. The upload of 512 also reaches 10, not 20, so a small
    // peak does not fill its half.
    const QList<TrafficSample> samples{{1, 512, 5e6}, {2, 0, 1e7}};
    EXPECT_EQ(trafficPoints(samples, TrafficDirection::up, 11, {100, 48}),
              QPolygonF(QList<QPointF>{{90, 14}, {100, 24}}));
    EXPECT_EQ(trafficPoints(samples, TrafficDirection::down, 11, {100, 48}),
              QPolygonF(QList<QPointF>{{90, 34}, {100, 44}}));
}
