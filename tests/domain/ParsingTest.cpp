/*
 * Feeds literal answers of resolvers, registries, web servers and subdomain sources to the parsers
 * and compares what they keep. Most calls are pure functions of their input; only apexDomain is
 * awaited, since it asks a resolver first and falls back to the labels. The cases concentrate on
 * input that is nearly right, because these texts come from outside and decide which names are
 * looked up and shown.
 */
#include "core/Json.h"
#include "domain/ApexDomain.h"
#include "domain/DomainReportModel.h"
#include "domain/RegistryDate.h"
#include "domain/SubdomainNames.h"
#include "support/Support.h"

namespace pelorin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(ApexDomain, TakesAZoneThatEnclosesTheHostByWholeLabels)
{
    const QJsonValue response = parseJson(R"({"Answer": [{"type": 5, "name": "www.shop.example.com."}],
        "Authority": [{"type": 6, "name": "com."}, {"type": 6, "name": "example.com."}]})");
    // Type 6 is an SOA record, whose owner is a zone. The type 5 record matches the whole host but
    // is an alias, so it is passed over.
    EXPECT_EQ(enclosingZone(response, "www.shop.example.com"), "example.com");
    // The name ends in the text example.com but not at a dot. The zone com does enclose it, yet a
    // single label is not accepted as an apex.
    EXPECT_EQ(enclosingZone(response, "notexample.com"), std::nullopt);
    // A zone of its own, as the resolver tells; by the labels alone the guess would have been
    // example.net.
    EXPECT_EQ(wait(apexDomain("branch.example.net")), "branch.example.net");
}

TEST(ApexDomain, GuessesFromTheLabelsWithoutAResolver)
{
    // An unusable answer from the resolver forces the guess. It keeps two labels, or three where
    // the last two form a suffix such as co.uk; co.com is not such a suffix, and co.uk by itself
    // has nothing to add.
    const ScopedSetting resolver("endpoint.dnsGoogle", "garbage.test");
    const QList<std::pair<QString, QString>> cases{
        {"www.shop.co.uk", "shop.co.uk"}, {"www.co.com", "co.com"}, {"www.shop.de", "shop.de"}, {"co.uk", "co.uk"}};
    for (const auto& [host, apex] : cases)
        EXPECT_EQ(wait(apexDomain(host)), apex);
}

TEST(RegistryDate, ParsesThreeFormsAndNoOthers)
{
    const QDateTime midnight({2030, 5, 6}, {0, 0}, Qt::UTC);
    EXPECT_EQ(parseRegistryDate("2030-05-06"), midnight);
    EXPECT_EQ(parseRegistryDate("2030-05-06T00:00:00Z"), midnight);
    // Two o'clock at +02:00 is midnight UTC, and the six digits of the fraction come down to 250
    // milliseconds.
    EXPECT_EQ(parseRegistryDate("2030-05-06T02:00:00.250000+02:00"), midnight.addMSecs(250));
    // A time without a zone is refused rather than taken as local or UTC, and surrounding spaces
    // are not trimmed.
    for (const char* text : {"06-May-2030", " 2030-05-06", "2030-13-06", "2030-05-06T00:00:00", ""})
        EXPECT_EQ(parseRegistryDate(text), std::nullopt) << text;
}

TEST(Website, OnlyALocationThatBeginsWithHttpsCounts)
{
    // Both the status and the start of the Location value decide: 301, 302 and 308 are accepted
    // here, 303 and 200 are not. The header's name and the scheme match in either case, and an
    // https address further along in the value does not count.
    const QList<std::pair<QString, bool>> cases{
        {"HTTP/1.1 301 Moved\r\nServer: x\r\nLocation: https://a.test/\r\n\r\n", true},
        {"HTTP/1.1 308 Moved\r\nLOCATION:HTTPS://A.TEST", true},
        {"HTTP/1.1 303 See Other\r\nLocation: https://a.test/", false},
        {"HTTP/1.1 200 OK\r\nLocation: https://a.test/", false},
        {"HTTP/1.1 302 Found\r\nLocation: http://a.test/?next=https://a.test/", false},
        {"HTTP/1.1 302 Found\r\nLink: https://a.test/", false},
        {"", false},
    };
    for (const auto& [answer, redirects] : cases)
        EXPECT_EQ(redirectsToHttps(answer), redirects) << answer;
}

TEST(SubdomainNames, KeepsValidNamesWithinTheDomain)
{
    // 250 letters and “.a.test” make 257 characters, more than the 253 that DNS allows, with a
    // first label over the limit of 63.
    const QString longName = QString("a").repeated(250) + ".a.test";
    // Only the part before the comma is a name. Capitals, outer spaces, a final dot and a leading
    // “*.” are removed, so “*.a.test” yields the domain itself. Then duplicates merge and the
    // result is sorted. The name nota.test fails because it shares letters with the domain, not a
    // label.
    EXPECT_THAT(parseHostSearch(" WWW.A.test.\t,1.2.3.4\n*.b.a.test,\n*.a.test\n,1.2.3.4\nnota.test\nx_y.a.test\n"
                                "me@a.test\n-x.a.test\nx y.a.test\nwww.a.test\n" +
                                    longName,
                                "a.test"),
                ElementsAre("a.test", "b.a.test", "www.a.test"));
    // A message of the service among the lines voids the whole answer, including the good name
    // before it.
    EXPECT_THAT(parseHostSearch("www.a.test,1\nAPI count exceeded", "a.test"), IsEmpty());

    // The three levels differ: a name with a line feed is dropped alone, a number in a list drops
    // that entry with its good name, and an entry without names is ignored. Below, an element that
    // is no object voids everything.
    const char* issuances = R"([{"dns_names": ["z.a.test", "n.a.test\n"]}, {"dns_names": ["y.a.test", 1]}, {}])";
    EXPECT_THAT(parseIssuanceNames(parseJson(issuances), "a.test"), ElementsAre("z.a.test"));
    EXPECT_THAT(parseIssuanceNames(parseJson(R"([{"dns_names": ["z.a.test"]}, 1])"), "a.test"), IsEmpty());

    // One name_value can hold several names, one to a line, and common_name adds to them; blank
    // lines are skipped.
    const char* entries = R"([{"name_value": "c.a.test\n\nb.a.test", "common_name": "d.a.test"}, {"name_value": 1}])";
    EXPECT_THAT(parseLogEntryNames(parseJson(entries), "a.test"), ElementsAre("b.a.test", "c.a.test", "d.a.test"));
}

TEST(SubdomainNames, SameIPDomainsKeepTheirOrderAndRepeats)
{
    EXPECT_THAT(parseSameIPDomains("Z.test\na.test\nb.test.\n*.c.test\nno records\nwww.a.test\nz.test", "a.test"),
                ElementsAre("z.test", "www.a.test", "z.test"));
    // The result is cut at 40, and repeats count towards that.
    EXPECT_EQ(parseSameIPDomains(QString("b.test\n").repeated(41), "a.test").size(), 40);
}

} // namespace
} // namespace pelorin
