/*
 * Checks the parsing of hardware addresses, the result of sending a wake signal and the list of
 * remembered devices. The list lives in the shared settings and the network link is shared too, so
 * the tests that change them put them back at the end.
 */
#include "lan/WakeOnLAN.h"

#include "support/Support.h"

using namespace pelorin;
using namespace pelorin::WakeOnLAN;

TEST(WakeOnLAN, AnAddressIsExactlyTwelveHexDigits)
{
    for (const char* text : {"3C-22-FB-12-34-56", "3c22.fb12.3456", " 3c:22:fb:12:34:56 "})
        EXPECT_EQ(parseMAC(text), QByteArray::fromHex("3c22fb123456")) << text;
    // Nine digits are too few even with six groups, other words are not skipped, and full-width
    // characters do not count as hex digits.
    for (const char* text :
         {"", "3c:22:fb:12:34", "3c:22:fb:1:2:3", "MAC 3c:22:fb:12:34:56", "3c:22:fb:12:34:5６", "3c:22:fb:12:34:56Ａ"})
        EXPECT_EQ(send(text), "Not a valid MAC address") << text;
}

TEST(WakeOnLAN, SaysSoWhenNothingCanBeSent)
{
    EXPECT_EQ(broadcastAddresses(), (QStringList{"255.255.255.255", "192.168.77.255"}));
    shell("uplink down");
    EXPECT_EQ(send("3c:22:fb:12:34:56"), "Couldn't send the wake signal on this network");
    // Reached even if the check above fails, since EXPECT goes on; otherwise later tests would run
    // without a network.
    shell("uplink up");
}

TEST(WakeOnLAN, KeepsTheEightNewestDevices)
{
    // In the last of these the first entry is complete, yet the entry without a name makes the
    // whole list unreadable.
    for (const char* unreadable : {"nonsense", "{}", R"([{"mac":"a","name":"b"},{"mac":"c"}])"}) {
        Defaults::standard().setData("wakeOnLanDevices", unreadable);
        EXPECT_TRUE(savedDevices().isEmpty()) << unreadable;
    }
    for (int index = 1; index <= 9; ++index)
        remember(QString("3C-22-FB-12-34-0%1").arg(index), QString::number(index));
    // After nine devices the list holds 9 down to 2. Device 5 is already in it, under another
    // spelling, so it moves to the front with its new name and pushes nothing out: the last is
    // still 2.
    remember("3c22.fb12.3405", "Renamed");

    const QList<Device> devices = savedDevices();
    ASSERT_EQ(devices.size(), 8);
    EXPECT_EQ(devices.first(), (Device{"3c:22:fb:12:34:05", "Renamed"}));
    EXPECT_EQ(devices.last().name, "2");
    forgetSaved();
}
