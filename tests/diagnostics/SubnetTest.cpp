/*
 * Feeds subnet queries to Subnet::parse and compares the rows or the error text with literal
 * expectations, then drives SubnetView through a Stage as a user would. The parser tests go
 * through linesOf, which turns both outcomes into a list of strings, so one table can pair queries
 * with the lines they must give. The test of the address types also runs python3 and holds its own
 * table against the ipaddress module.
 */
#include "diagnostics/Subnet.h"

#include "diagnostics/views/SubnetView.h"
#include "support/Stage.h"

#include <QLineEdit>

namespace pelorin {

namespace {

using testing::IsSupersetOf;

// A row becomes "title=value", and a rejected query becomes a list with the message alone, so a
// test that expects rows fails with the message in its output. Only Subnet::Invalid is caught;
// another exception fails the test.
QStringList linesOf(const QString& query)
{
    try {
        QStringList lines;
        for (const auto& [title, value] : Subnet::parse(query))
            lines.append(title + '=' + value);
        return lines;
    } catch (const Subnet::Invalid& invalid) {
        return {invalid.errorDescription()};
    }
}

} // namespace

TEST(Subnet, GivesItsRowsInOrder)
{
    EXPECT_EQ(linesOf("192.168.1.10/24").join('|'),
              "Network=192.168.1.0/24|Netmask=255.255.255.0|Wildcard=0.0.0.255|Broadcast=192.168.1.255|"
              "First host=192.168.1.1|Last host=192.168.1.254|Usable hosts=254|Total addresses=256|Type=Private|"
              "Class=C|Binary mask=11111111.11111111.11111111.00000000|Hex=0xC0A8010A");
    // 128 - 48 = 80 free bits give 2^80 addresses, and 64 - 48 = 16 give 65,536 subnets. Unlike
    // Hex above, Expanded shows the network: the final 7 is gone.
    EXPECT_EQ(linesOf("2001:DB8::7/48").join('|'),
              "Network=2001:db8::/48|First address=2001:db8::|Last address=2001:db8:0:ffff:ffff:ffff:ffff:ffff|"
              "Addresses=2^80|/64 subnets=65,536|Expanded=2001:0db8:0000:0000:0000:0000:0000:0000|Type=Documentation");
}

TEST(Subnet, HandlesEveryFormAndSizeOfPrefix)
{
    const std::pair<QString, QStringList> cases[] = {
        {"8.8.8.8", {"Network=8.8.8.0/24", "Type=Public", "Class=A"}},
        {"10.1.2.3/", {"Network=10.1.2.0/24"}},
        {"10.1.2.3/+8", {"Network=10.0.0.0/8"}},
        {"172.17.0.9/255.240.0.0", {"Network=172.16.0.0/12", "Class=B"}},
        {"240.0.0.1/0.0.0.0",
         {"Network=0.0.0.0/0", "Usable hosts=4,294,967,294", "Total addresses=4,294,967,296", "Class=E (reserved)"}},
        {"224.0.0.1/31",
         {"Broadcast=—", "First host=224.0.0.0", "Last host=224.0.0.1", "Usable hosts=2", "Class=D (multicast)"}},
        {"255.255.255.255/32", {"First host=255.255.255.255", "Usable hosts=1", "Class=E (reserved)"}},
        {"fe80::1", {"Network=fe80::/64", "Addresses=2^64", "/64 subnets=1", "Type=Link-local"}},
        {"2001:db8::1/128", {"Addresses=1", "/64 subnets=—"}},
        {"2001:db8::/65", {"Addresses=9,223,372,036,854,775,808", "Last address=2001:db8::7fff:ffff:ffff:ffff"}},
        {"::/0", {"Addresses=2^128", "/64 subnets=2^64"}},
        {"::/1", {"/64 subnets=2^63"}},
        {"::/2", {"/64 subnets=4,611,686,018,427,387,904"}},
    };
    for (const auto& [query, lines] : cases)
        EXPECT_THAT(linesOf(query), IsSupersetOf(lines)) << query;
}

TEST(Subnet, NamesTheSpecialRangesAsTheRegistriesDo)
{
    const std::pair<QString, QString> cases[] = {
        {"0.0.0.0/0", "Unspecified"},
        {"0.1.2.3", "This network"},
        {"10.0.0.1", "Private"},
        {"100.64.0.1", "Shared (carrier-grade NAT)"},
        {"127.0.0.1", "Loopback"},
        {"169.254.1.1", "Link-local"},
        {"172.31.0.1", "Private"},
        {"172.32.0.1", "Public"},
        {"192.0.0.1", "Protocol assignments"},
        {"192.0.2.1", "Documentation"},
        {"192.168.1.1", "Private"},
        {"198.18.0.1", "Benchmarking"},
        {"198.51.100.1", "Documentation"},
        {"203.0.113.1/30", "Documentation"},
        {"224.0.0.1", "Multicast"},
        {"240.0.0.1", "Reserved"},
        {"255.255.255.255", "Broadcast"},
        {"8.8.8.8", "Public"},
        {"::", "Unspecified"},
        {"::1", "Loopback"},
        {"::ffff:10.0.0.1", "IPv4-mapped (Private)"},
        {"::ffff:8.8.8.8", "IPv4-mapped (Public)"},
        {"64:ff9b::808:808", "IPv4 translation"},
        {"100::1", "Discard-only"},
        {"2001::1", "Protocol assignments"},
        {"2001:2::1", "Benchmarking"},
        {"2001:db8::/64", "Documentation"},
        {"fd12::1", "Unique local"},
        {"fe80::1", "Link-local"},
        {"ff02::1", "Multicast"},
        {"4000::1", "Reserved"},
        {"fec0::1", "Reserved (deprecated site-local)"},
        {"2606:4700::1111", "Global"},
    };
    QStringList addresses;
    for (const auto& [query, type] : cases)
        addresses.append(query.section('/', 0, 0));
    // A second opinion on each case: the flags of Python's reading of the same registries.
    const QStringList flags =
        shell("python3 -c 'import ipaddress, sys\n"
              "for text in sys.argv[1:]:\n"
              "    a = ipaddress.ip_address(text)\n"
              "    names = [\"is_global\", \"is_multicast\", \"is_reserved\", \"is_loopback\", "
              "\"is_link_local\", \"is_unspecified\", \"is_site_local\"]\n"
              "    mapped = [\"ipv4_mapped\"] if getattr(a, \"ipv4_mapped\", None) else []\n"
              "    print(\" \".join([name for name in names if getattr(a, name, False)] + mapped))' " +
              addresses.join(' '))
            .split('\n');
    // The output ends in a newline, so splitting leaves one empty string after the last address.
    // An address without flags still prints a blank line, which keeps lines and cases aligned. A
    // failed script has to stop the test here, before the loop indexes past the end.
    ASSERT_EQ(flags.size(), std::size(cases) + 1);
    for (size_t index = 0; index < std::size(cases); ++index) {
        const auto& [query, type] = cases[index];
        const QStringList seen = linesOf(query).filter(QRegularExpression("^Type="));
        // Comparing whole lists also demands exactly one Type row.
        EXPECT_EQ(seen, QStringList{"Type=" + type}) << query;
        const QStringList python = flags[qsizetype(index)].split(' ', Qt::SkipEmptyParts);
        // Python counts the deprecated site-local block as global, which the address registry has reserved.
        const bool isSpecial = !python.contains("is_global") || python.contains("is_multicast") ||
                               python.contains("is_reserved") || python.contains("is_site_local");
        // The whole name is compared, so "IPv4-mapped (Public)" counts as special.
        EXPECT_EQ(isSpecial, type != "Public" && type != "Global") << query;
        // Equality checks both directions: a flag without the name fails, and so does the name
        // without the flag.
        for (const auto& [flag, name] : {std::pair{"is_loopback", "Loopback"},
                                         {"is_link_local", "Link-local"},
                                         {"is_multicast", "Multicast"},
                                         {"is_unspecified", "Unspecified"},
                                         {"ipv4_mapped", "IPv4-mapped"}})
            EXPECT_EQ(python.contains(flag), type.startsWith(name)) << query << ' ' << flag;
        if (type.startsWith("Reserved"))
            EXPECT_TRUE(python.contains("is_reserved") || python.contains("is_site_local")) << query;
        EXPECT_EQ(python.contains("is_site_local"), type.endsWith("site-local)")) << query;
    }
}

TEST(Subnet, SaysWhatIsWrong)
{
    // For IPv4 the address is judged before the prefix, so "24/x" is blamed on 24; for IPv6
    // "zz::/200" is blamed on its prefix. 4294967360 is 2^32 + 64, which would pass as /64 if it
    // were cut to 32 bits.
    const std::pair<QStringList, QString> cases[] = {
        {{"", "/"}, "Enter an address like 10.0.0.0/8."},
        {{"/24", "24/x"}, "“24” isn't an IPv4 address."},
        {{"10.0.0.0 255.0.0.0"}, "“10.0.0.0 255.0.0.0” isn't an IPv4 address."},
        {{"10.0.0.0/33", "10.0.0.0/-1", "10.0.0.0/ 8", "10.0.0.0/8/8"}, "Prefix must be 0–32 or a netmask."},
        {{"10.0.0.0/255.0.255.0", "10.0.0.0/0.255.255.255"}, "That netmask isn't contiguous."},
        {{"::/129", "::/x", "zz::/200", "::/4294967360"}, "IPv6 prefix must be 0–128."},
        {{"fe80::1%eth0"}, "“fe80::1%eth0” isn't an IPv6 address."},
    };
    for (const auto& [queries, message] : cases) {
        for (const QString& query : queries)
            EXPECT_EQ(linesOf(query), QStringList{message}) << query;
    }
}

TEST(SubnetView, OpensOnTheQueryElseOnTheOwnNetwork)
{
    EXPECT_TRUE(Stage(new SubnetView("10.0.0.0/8", {"192.168.1.23"})).shows("10.255.255.255"));
    // An empty query counts as none, and the first of the own addresses decides.
    EXPECT_TRUE(Stage(new SubnetView("", {"192.168.1.23", "10.0.0.2"})).shows("192.168.1.0/24"));
    EXPECT_TRUE(Stage(new SubnetView(std::nullopt, {})).shows("Calculate a subnet"));
}

TEST(SubnetView, CalculatesOnSubmit)
{
    // Named for what it takes, with the example as its description.
    const QString prompt = "Address or network";
    Stage stage(new SubnetView("10.0.0.0/8", {}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(field(&stage, prompt))->text(QAccessible::Description),
              "192.168.1.10/24 or 2001:db8::/48");
    stage.type(prompt, "300.1.1.1/24");
    // Typing alone leaves the old result standing; Return replaces it.
    EXPECT_TRUE(stage.shows("10.255.255.255"));

    stage.press(Qt::Key_Return);
    EXPECT_THAT(stage.texts(), IsSupersetOf<QString>({"Not a valid network", "“300.1.1.1” isn't an IPv4 address."}));
    EXPECT_FALSE(stage.shows("Netmask"));

    // Space around the query is ignored.
    stage.type(prompt, " 2001:db8::/48\t");
    stage.press(Qt::Key_Return);
    EXPECT_TRUE(stage.shows("2^80"));
}

} // namespace pelorin
