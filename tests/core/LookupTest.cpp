/*
 * Checks the lookups by name against servers of the test network, and the parsers behind them with
 * hand-made answers. ScopedSetting points an endpoint at another host until its scope ends; that
 * is how the fallbacks are forced, so where a setting is declared decides which checks it affects.
 * The last tests cover the plain TCP request beneath WHOIS and the cleaning of typed hosts.
 */
#include "core/Dns.h"
#include "core/HostInput.h"
#include "core/Json.h"
#include "core/Rdap.h"
#include "core/TcpRequest.h"
#include "core/Whois.h"
#include "support/Support.h"

using namespace pelorin;
using testing::ElementsAre;

namespace {

// One line for each record, in the order received, so that ElementsAre checks the order as well as
// the content.
QStringList lines(const QList<DnsRecord>& records)
{
    QStringList result;
    for (const DnsRecord& record : records)
        result.append(record.name + ' ' + record.type + ' ' + record.data);
    return result;
}

// A failed lookup and an absent row both give "none", so a test that expects real text fails in
// either case.
QString rdapValue(const QString& domain, const QString& title)
{
    for (const InfoRow& row : wait(rdapLookup(domain)).value_or(QList<InfoRow>())) {
        if (row.title == title)
            return row.value;
    }
    return "none";
}

} // namespace

TEST(Dns, FiltersMergesAndFollowsAliases)
{
    // The question for A leaves the CNAME out, though the address is found under the alias's
    // target. lookupAll() keeps the CNAME and lists it once, ahead of the target's records.
    EXPECT_THAT(lines(wait(dohQuery("alias.records.test", "A"))), ElementsAre("records.test A 203.0.113.10"));
    EXPECT_THAT(lines(wait(lookupAll("alias.records.test")).records),
                ElementsAre("alias.records.test CNAME records.test", "records.test A 203.0.113.10",
                            "records.test AAAA 2001:db8:2::10", "records.test MX 10 mail.records.test",
                            "records.test TXT v=spf1 -all"));
    // An alias that leads to no address gives its target behind an arrow instead of nothing.
    EXPECT_EQ(wait(firstIPv4("dangling.records.test")), "→ gone.records.test");
    // Were the ampersand not escaped, the second name would reach the resolver as a parameter and
    // could bring back records.
    EXPECT_TRUE(wait(dohQuery("nowhere.test&name=records.test", "A")).isEmpty());
    // A record without data and an element that isn't an object are skipped. Below, a type that
    // isn't a number counts as 0, a name that isn't text is empty, and one trailing dot comes off
    // the data.
    EXPECT_TRUE(parseDoHAnswers(parseJson(R"({"Answer":[{"type":1},7]})")).records.isEmpty());
    EXPECT_THAT(lines(parseDoHAnswers(parseJson(R"({"Answer":[{"type":"A","name":3,"data":"x.."}]})")).records),
                ElementsAre(" TYPE0 x."));
}

TEST(Dns, EscapesWhatCouldDisguiseARecordAndKeepsAnAnswerWithinBounds)
{
    // Drawn as it comes, the override makes the record read "nullive".
    EXPECT_THAT(lines(wait(dohQuery("hostile.records.test", "TXT"))),
                ElementsAre("hostile.records.test TXT nul\\u202Eevil\\u202C"));
    // A resolver's own escapes, such as that of a byte in a TXT record, stay as they are.
    EXPECT_THAT(
        lines(parseDoHAnswers(parseJson(R"({"Answer":[{"type":16,"name":"a\u200b.test","data":"\\226\n"}]})")).records),
        ElementsAre("a\\u200B.test TXT \\226\\n"));

    // What is kept and what is left out add up to 200,000. The last address kept tells where the
    // cut falls: its final two bytes are 3 × 256 + 231 = 999.
    const DnsAnswer many = wait(lookupAll("many.records.test"));
    EXPECT_EQ(many.records.size(), mostDnsRecords);
    EXPECT_EQ(many.leftOut, 200'000 - mostDnsRecords);
    EXPECT_EQ(many.records.last().data, "10.0.3.231");

    // An overlong text is shortened, not dropped, and the number of characters left out is both
    // shown in the text and kept by itself.
    const QList<DnsRecord> long_ = wait(dohQuery("long.records.test", "TXT"));
    ASSERT_EQ(long_.size(), 1);
    EXPECT_EQ(long_.first().data, QString(longestDnsText, 'x') + "… (998,000 more characters)");
    EXPECT_EQ(long_.first().leftOutCharacters, 998'000);
}

TEST(Dns, FallsBackOnceAndThenFails)
{
    // Each setting ends with its turn of the loop, so the three failures of the first resolver are
    // tried one at a time, with the second one intact.
    for (const char* broken : {"failing.test", "garbage.test", "nowhere.test"}) {
        const ScopedSetting primary("endpoint.dnsGoogle", broken);
        EXPECT_EQ(wait(firstIPv4("records.test")), "203.0.113.10") << broken;
    }
    // With both resolvers broken, the error that comes through is the fallback's HTTP 500.
    // lookupAll() replaces it with a text of its own, and firstIPv4() turns it into no value.
    const ScopedSetting primary("endpoint.dnsGoogle", "garbage.test");
    const ScopedSetting fallback("endpoint.dnsCloudflare", "failing.test");
    EXPECT_EQ(errorOf(dohQuery("records.test", "A")), "HTTP 500");
    EXPECT_EQ(errorOf(lookupAll("records.test")), "Could not reach a DNS resolver");
    EXPECT_EQ(wait(firstIPv4("records.test")), std::nullopt);
}

TEST(Rdap, AsksTheRegistryThenTheRedirector)
{
    {
        // The inner braces end this setting, so the checks after them use the usual bootstrap
        // again.
        const ScopedSetting bootstrap("endpoint.rdapBootstrap", "garbage.test");
        EXPECT_EQ(rdapValue("example.com", "Registry domain ID"), "REDIRECTED");
    }
    EXPECT_EQ(rdapValue("example.COM", "Registry domain ID"), "2336799_DOMAIN_COM");
    EXPECT_EQ(rdapValue("example.com", "Registrar abuse phone"), "+1.5550100");
    EXPECT_EQ(rdapValue("example.com", "Name servers"), "ns1.example.com\nns2.example.com");
    EXPECT_EQ(rdapValue("example.net", "Registry domain ID"), "REDIRECTED");
    EXPECT_EQ(wait(rdapBase("empty")), std::nullopt);
    // A question mark in the name gives no result; it must not be cut off or sent on so that
    // example.com answers.
    EXPECT_EQ(wait(rdapLookup("example.com?.com")), std::nullopt);

    // Each member has the wrong type or is empty. They are passed over one by one, without an
    // exception and without a half-filled row.
    const auto misshapen = R"({"ldhName":1,"events":[3],"status":"x","secureDNS":{"delegationSigned":"yes"},
        "entities":[{"roles":["registrar"],"vcardArray":["vcard",[["fn"],[]]],"publicIds":[]}]})";
    EXPECT_TRUE(rdapRows(parseJson(misshapen).toObject()).isEmpty());
}

TEST(Whois, FollowsTheReferralsAndFallsBack)
{
    const QString full = wait(whoisLookup("example.com")).value_or("");
    EXPECT_TRUE(full.startsWith("Domain Name: example.com\r\nRegistrar: Example")) << full;
    EXPECT_TRUE(full.endsWith("signedDelegation")) << full;
    // A registrar that refuses, one that is gone, and a registry that IANA does not name.
    for (const QString domain : {"terse.com", "orphan.com", "example.net"})
        EXPECT_TRUE(wait(whoisLookup(domain)).value_or("").startsWith("Domain Name: " + domain.toUpper())) << domain;
    EXPECT_EQ(wait(whoisLookup("example.dead")), std::nullopt);

    // From here to the end of the test IANA can't be reached, and a .com name must still get its
    // answer.
    const ScopedSetting iana("endpoint.whoisIANA", "nowhere.test");
    EXPECT_TRUE(whoisSaysAvailable(wait(whoisLookup("nobody-has-this.com")).value_or("")));
    // The first line with this label decides, even when it is empty, so the second isn't used. A
    // carriage return inside the value makes it invalid.
    EXPECT_EQ(registrarWhoisServer("Registrar WHOIS Server:\nRegistrar WHOIS Server: a.b"), std::nullopt);
    EXPECT_EQ(registrarWhoisServer("Registrar WHOIS Server: a.b\rsecond.line"), std::nullopt);
}

TEST(TcpRequest, EndsInEveryWay)
{
    // The script is a line that tells the test server what to send and whether to close or stall.
    // The doubled backslashes travel as text, and the server turns them into bytes.
    const auto ask = [](const QString& script, double timeout, qint64 maxBytes = 1000) {
        return tcpRequest("server.test", 7000, script + '\n', timeout, maxBytes);
    };
    EXPECT_EQ(wait(ask("close", 30)), "");
    // An answer that is not UTF-8 is Latin-1, as older WHOIS servers write; one cut off within a character is not.
    EXPECT_EQ(wait(ask("close Jos\\xe9 M\\xfcller", 30)), "José Müller");
    EXPECT_EQ(wait(ask("close Z\\xc3\\xbcrich \\xe2\\x80\\xae", 30)), "Zürich \u202E");
    // The limit of 3 bytes ends the request long before the 600 seconds. It falls inside a
    // character, whose lone first byte is dropped.
    EXPECT_EQ(wait(ask("stall \\xc3\\xbc\\xc3", 600, 3)), "ü");
    EXPECT_EQ(wait(ask("stall abcd", 600, 4)), "abcd");
    // When time runs out, text that has already come is returned; with none, the request fails.
    // The time spent on resolving the name counts too.
    EXPECT_EQ(wait(ask("stall part", 2)), "part");
    EXPECT_EQ(errorOf(ask("stall", 0.3)), "Timed out");
    EXPECT_EQ(errorOf(tcpRequest("name.stuck.test", 43, "", 0.2, 1)), "Timed out");
    EXPECT_EQ(errorOf(tcpRequest("server.test", 9, "", 30, 1)), "Connection refused");
}

TEST(HostInput, TellsAddressesFromNamesAndCleansNames)
{
    for (const char* address : {" 192.168.1.1\t", "999.1.1.1", ".1..2.3.4.", "::ffff:1.2.3.4", ":"})
        EXPECT_TRUE(isIPAddress(address)) << address;
    for (const char* other : {"", "1.2.3", "1.2.3.4.5", "abc.def", "fe80::1%en0", "1.2.3.4\n"})
        EXPECT_FALSE(isIPAddress(other)) << other;
    // In the first name the scheme, the user up to the last @, the port, the path, the trailing
    // dots and the inner space all go, leaving example.com. The path has to be cut before the @ is
    // looked for, or example.com/@records.test would become records.test. A name without a dot, or
    // with a line break inside, gives empty text.
    const std::pair<const char*, const char*> names[] = {
        {" HTTPS://a@b:c@Exam ple.COM..:8/x?y#z\n", "example.com"},
        {"http://192.0.2.1/x", "192.0.2.1"},
        {"https://example.com/@records.test/post", "example.com"},
        {"https://example.com/users/@terse.com", "example.com"},
        {"example.com/@records.test", "example.com"},
        {"example.com?from=me@records.test", "example.com"},
        {"example.com#me@records.test", "example.com"},
        {"https://me@example.com/@records.test", "example.com"},
        {"_dmarc.example.com", "_dmarc.example.com"},
        {"bücher.example", "xn--bcher-kva.example"},
        {"localhost", ""},
        {"example.com\r\nother.com", ""},
    };
    for (const auto& [typed, domain] : names)
        EXPECT_EQ(normalizeDomain(typed), domain) << typed;
}
