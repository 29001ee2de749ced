/*
 * Tests the pages for IP, WHOIS and DNS lookups, along with the wording of registry dates and the
 * comparison of resolvers. Most tests put a page on a stage, search through its field and wait for
 * a text, since answers arrive later. Failures are brought about by pointing endpoint settings at
 * servers that hang, fail or send garbage, for as long as a ScopedSetting lives. Settings, the
 * online flag and the default locale are shared by the whole process, so whatever a test changes
 * has to be put back.
 */
#include "core/AppState.h"
#include "lookups/DateText.h"
#include "lookups/views/DNSLookupView.h"
#include "lookups/views/IPLookupView.h"
#include "lookups/views/WhoisLookupView.h"
#include "support/Stage.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QLineEdit>

namespace pelorin {
namespace {

using testing::Contains;
using testing::IsSupersetOf;

const QString addressPrompt = "IP address or domain (empty = you)";

void search(Stage& stage, const QString& prompt, const QString& text)
{
    stage.type(prompt, text);
    stage.press(Qt::Key_Return);
}

// Runs the queries one after another on the same page, so each message also has to replace the one
// before. A failed lookup must have stopped its progress sign and must not offer to monitor
// anything.
void expectFailures(Stage& stage, const QString& prompt, const QList<std::pair<QString, QString>>& cases)
{
    for (const auto& [query, message] : cases) {
        search(stage, prompt, query);
        EXPECT_TRUE(stage.waitForText(message));
        EXPECT_FALSE(stage.shows("In progress") || stage.shows("Monitor"));
    }
}

struct PageCase {
    // A plain function pointer, so that the differing page classes fit in one list of cases.
    Page* (*make)(const std::optional<QString>& query);
    QStringList endpoints;
    QString loading, title, failure, result;
};

// Gives every page class the same signature, which a constructor cannot offer because its address
// cannot be taken.
template <typename PageView>
Page* make(const std::optional<QString>& query)
{
    return new PageView(query);
}

TEST(LookupPages, GoFromLoadingThroughFailedAndOfflineToTheirResult)
{
    const QList<PageCase> cases{
        {.make = make<IPLookupView>,
         .endpoints = {"geolocation"},
         .loading = "Looking up…",
         .title = "Lookup failed",
         .failure = "Couldn't reach the lookup service. Check your connection.",
         .result = "Amsterdam"},
        {.make = make<WhoisLookupView>,
         .endpoints = {"rdapRedirector", "whoisLegacyRegistry"},
         .loading = "Asking the registry…",
         .title = "No WHOIS data",
         .failure = "No registry answered for example.net.",
         .result = "Example Registrar, Inc."},
        {.make = make<DNSLookupView>,
         .endpoints = {"dnsGoogle", "dnsCloudflare"},
         .loading = "Resolving…",
         .title = "No records",
         .failure = "Couldn't reach a DNS resolver.",
         .result = "ns1.example.net"},
    };
    for (const PageCase& page : cases) {
        std::list<ScopedSetting> servers;
        const auto pointAt = [&](const QString& server) {
            // The old settings must go before the new ones are made: each sets its endpoint back
            // when it ends, which would otherwise undo the new value.
            servers.clear();
            for (const QString& endpoint : page.endpoints)
                servers.emplace_back("endpoint." + endpoint, server);
        };
        // Set before the page is made, because a page that is given a query starts its lookup at
        // once. A server that hangs keeps the loading state in view long enough to read it.
        pointAt("hanging.test");
        Page* view = page.make("example.net");
        Stage stage(view);
        EXPECT_THAT(stage.texts(), IsSupersetOf({page.loading, QString("In progress")}));

        pointAt("failing.test");
        // Starts again while the first request still hangs, so the new failure has to take over
        // from the old loading state.
        view->pageRefresh->action();
        ASSERT_TRUE(stage.waitForText(page.failure));
        EXPECT_TRUE(stage.shows(page.title));

        AppState::shared().isOnline = false;
        // Being offline takes the place of the failure's own message, without a new lookup.
        EXPECT_TRUE(stage.shows("You're offline") && !stage.shows(page.failure));
        // Set back before the retry, and for the cases and tests that follow, as the state is
        // shared.
        AppState::shared().isOnline = true;

        // Ends the overrides, so the retry reaches the usual endpoints and the page can get from
        // failure to its result.
        servers.clear();
        stage.click("Try Again");
        EXPECT_TRUE(stage.waitForText(page.result));
    }
}

TEST(IPChecker, ShowsTheOwnAddressFirstAndOffersToMonitorOthers)
{
    Stage stage(new IPLookupView(std::nullopt));
    ASSERT_TRUE(stage.waitForText("198.51.100.1"));
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Berlin", "52.5196, 13.4069", "Sandbox Telecom", "VPN / Proxy"}));
    // One's own address is not something to monitor, so the button is missing until another
    // address is looked up.
    EXPECT_FALSE(stage.shows("Monitor") || stage.shows("Reverse DNS"));

    search(stage, addressPrompt, " HTTPS://Example.com/a ");
    ASSERT_TRUE(stage.waitForText("example.com"));
    // The description quotes the text as typed, without the spaces around it, although the lookup
    // itself went to example.com.
    EXPECT_EQ(button(&stage, "Monitor")->accessibleDescription(),
              "Add HTTPS://Example.com/a to Infra Monitor and get alerted when it goes down");

    // Three different refusals: a private address, a name without an answer, and text that is
    // neither address nor name. The second quotes the query without its spaces.
    expectFailures(stage, addressPrompt,
                   {{"192.168.1.1", "That's a private (LAN) address, so it has no public location."},
                    {" a_b.test ", "No information for “a_b.test”."},
                    {"nonsense", "Enter a valid IP address or domain name."}});
}

TEST(IPChecker, OnlyTheLatestLookupIsShownAndARejectedTextCancelsNone)
{
    IPLookupModel model;
    QList<LookupState> states;
    // The handle has to be kept: the observer is removed as soon as it is destroyed, and no state
    // would be recorded.
    const auto watch = model.state.addNotifier([&] { states.append(model.state.value().state); });
    // Three calls without waiting in between: the second overtakes the first, and the third is
    // refused while the second is still under way.
    for (const char* query : {"192.168.1.1", "203.0.113.7", "nonsense"}) {
        model.query = query;
        model.lookUp();
    }
    ASSERT_TRUE(waitUntil([&] { return model.state.value().result.has_value(); }));
    // The whole sequence is compared, so a late state from the overtaken lookup would show up as
    // an extra entry. That loaded follows failed shows that the refused text did not stop the
    // lookup before it.
    EXPECT_EQ(states, (QList{LookupState::loading, LookupState::failed, LookupState::loaded}));
    EXPECT_EQ(model.state.value().result->query, "203.0.113.7");
}

TEST(IPChecker, HalfACoordinateIsLeftOut)
{
    // A latitude without a longitude gives no rows at all, not a row with a gap.
    EXPECT_TRUE(locationRows({.lat = 52.5}).isEmpty());
}

TEST(Whois, AsksForTheApexAndKeepsTheRawRecordOpenAcrossLookups)
{
    Stage stage(new WhoisLookupView(""));
    EXPECT_TRUE(stage.shows("Look up a domain"));

    search(stage, domainPrompt, "https://WWW.Example.com/x");
    // This identifier belongs to the record of example.com, while the field below keeps www: the
    // query is cut down to the registered domain, the text in the field is not.
    ASSERT_TRUE(stage.waitForText("2336799_DOMAIN_COM"));
    EXPECT_EQ(field(&stage, domainPrompt)->text(), "www.example.com");
    EXPECT_TRUE(stage.notice().contains("Registrar: ")) << stage.notice().toStdString();
    EXPECT_FALSE(stage.texts().filter(" (in 13 months)").isEmpty());
    // The raw record starts out closed; its lines are not among the texts until Show is clicked.
    EXPECT_TRUE(stage.texts().filter("Name Server: ").isEmpty());
    stage.click("Show");
    EXPECT_FALSE(stage.texts().filter("Name Server: ns1.example.com\n").isEmpty());

    // A registrar that writes Latin-1.
    search(stage, domainPrompt, "latin.com");
    // No second click on Show: the raw record stays open for the next domain. The accented letters
    // come out right only if the answer is not read as UTF-8.
    EXPECT_TRUE(waitUntil([&] { return !stage.texts().filter("Registrant Name: José Müller\n").isEmpty(); }));

    // The message names unregistered.com, not the typed www name, because the shorter one was
    // asked about.
    expectFailures(stage, domainPrompt,
                   {{"www.unregistered.com", "unregistered.com doesn't appear to be registered."},
                    {"nonsense", "Enter a domain like example.com."}});

    // With this service failing, the raw record is all there is: no registration card appears and
    // the notice reads from the record. "Hide" shows that the record is still open from before.
    const ScopedSetting noRdap("endpoint.rdapRedirector", "failing.test");
    search(stage, domainPrompt, "example.net");
    ASSERT_TRUE(stage.waitForText("Hide"));
    EXPECT_FALSE(stage.shows("Registration"));
    EXPECT_TRUE(stage.notice().startsWith("Raw WHOIS record: ")) << stage.notice().toStdString();
}

TEST(RegistryDateText, CountsInDaysThenMonthsThenYears)
{
    const QDateTime now({2030, 1, 1}, {12, 0});
    // Days run up to 59, months from 60 to 729 and years from 730. One day is singular in both
    // directions, and today counts as "in 0 days".
    const QList<std::pair<int, QString>> cases{{-10, "10 days ago"},  {0, "in 0 days"},   {1, "in 1 day"},
                                               {-1, "1 day ago"},     {59, "in 59 days"}, {60, "in 2 months"},
                                               {729, "in 24 months"}, {730, "in 2 years"}};
    for (const auto& [days, distance] : cases) {
        const QString date = now.addDays(days).toUTC().toString(Qt::ISODate);
        // Takes what follows the first " (", so the closing parenthesis is still there and has to
        // be added to the expected text.
        EXPECT_EQ(registryDateText(date, now).section(" (", 1), distance + ')');
    }
    // Text that is no date is passed through unchanged, without a distance in parentheses.
    EXPECT_EQ(registryDateText("before 1996", now), "before 1996");
}

TEST(RegistryDateText, IsALongDateWithoutItsWeekday)
{
    // A copy of the present default, kept so that it can be restored after the loop has changed it
    // for the whole process.
    const QLocale standard;
    for (const auto& [locale, text] :
         {std::pair{"en_US", "August 14, 1995"}, {"de_DE", "14. August 1995"}, {"ja_JP", "1995年8月14日"}}) {
        QLocale::setDefault(QLocale(locale));
        EXPECT_EQ(longDateText(QDateTime({1995, 8, 14}, {12, 0})), text);
    }
    QLocale::setDefault(standard);
}

TEST(DNSLookup, ListsRecordsAndCopiesTheirValues)
{
    Stage stage(new DNSLookupView(std::nullopt));
    EXPECT_TRUE(stage.shows("Look up DNS records"));
    expectFailures(stage, domainPrompt, {{"http://Nowhere.test/x", "nowhere.test has no public DNS records."}});

    search(stage, domainPrompt, "records.test");
    ASSERT_TRUE(stage.waitForText("300s"));
    EXPECT_EQ(stage.notice(), "4 records: A, AAAA, MX, TXT.");
    auto* table = stage.findChild<QAbstractItemView*>();
    table->selectAll();
    // Sent to the viewport, where a scroll area receives its mouse and menu events, but with the
    // position on the screen taken from the table.
    QContextMenuEvent click(QContextMenuEvent::Mouse, {5, 5}, table->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(table->viewport(), &click);
    stage.choose("Copy Values");
    // One value per line in the order of the rows, without type or TTL; the mail record's value
    // includes its priority of 10.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "203.0.113.10\n2001:db8:2::10\n10 mail.records.test\nv=spf1 -all");

    // An answer of more records than a page can hold says what it leaves out.
    const QString leftOut = "Showing the first 1,000 records. The answer held 199,000 more, which are left out.";
    search(stage, domainPrompt, "many.records.test");
    ASSERT_TRUE(stage.waitForText(leftOut));
    // The notice carries the remark on the omitted records too, so its count of 1000 is not taken
    // for the whole answer of 200,000.
    EXPECT_EQ(stage.notice(), "1000 records: A. " + leftOut);

    search(stage, domainPrompt, "long.records.test");
    // 2,000 shown and 998,000 left out make one value of a million characters.
    ASSERT_TRUE(stage.waitForText("One value is cut off after 2,000 characters, leaving out 998,000."));
}

// Opens the DNS page with the comparison of resolvers already shown. The settings come before the
// stage so that they hold when the page is built and outlast it, as members are destroyed in
// reverse order.
struct Propagation : testing::Test {
    ScopedSetting shown{"dnsShowPropagation", true};
    ScopedSetting type{"dnsPropagationType", "A"};
    Stage stage{new DNSLookupView("example.com")};

    // Looks for part of the text, as the note is longer than these words.
    bool showsNote() { return !stage.texts().filter("Different answers are normal").isEmpty(); }
};

TEST_F(Propagation, FollowsTheFieldAndPointsOutTheResolverThatDiffers)
{
    ASSERT_TRUE(stage.waitForText("All resolvers agree"));
    EXPECT_FALSE(showsNote());

    // Typing alone is enough here; no Return is pressed, because the comparison follows the field.
    stage.type(domainPrompt, "changing.test");
    ASSERT_TRUE(stage.waitForText("4 of 5 agree"));
    EXPECT_THAT(stage.texts(),
                IsSupersetOf({"This Computer", "203.0.113.20\n203.0.113.21", "198.51.100.77", "TTL 42s"}));
    // Only the resolver that disagrees is marked, and the note that explains differing answers
    // appears with it.
    EXPECT_THAT(stage.texts(), Contains("Differs").Times(1));
    EXPECT_TRUE(showsNote());
}

TEST_F(Propagation, TheSystemResolverHasNoSayOnOtherTypes)
{
    ASSERT_TRUE(stage.waitForText("All resolvers agree"));
    stage.click("MX");
    ASSERT_TRUE(stage.waitForText("All resolvers agree"));
    // Four and not five: the computer's own resolver looks up addresses only, so for MX it neither
    // agrees nor differs.
    EXPECT_THAT(stage.texts(), Contains("Agrees").Times(4));
    EXPECT_TRUE(stage.shows("(addresses only)") && !stage.shows("Differs") && !showsNote());

    stage.click("CNAME");
    EXPECT_TRUE(stage.waitForText("No resolver has a CNAME record"));
    // The chosen type is stored for next time; the fixture's setting takes it back when the test
    // ends.
    EXPECT_EQ(Defaults::standard().get<QString>("dnsPropagationType"), "CNAME");
}

TEST_F(Propagation, RowsFillOneByOneAndCheckAgainDropsTheOldAnswers)
{
    ASSERT_TRUE(stage.waitForText("All resolvers agree"));
    {
        // Both overrides end with this block, so the second check finds the usual resolvers again.
        const ScopedSetting slow("endpoint.dnsAdGuard", "hanging.test"), broken("endpoint.dnsNextDNS", "garbage.test");
        stage.click("Check Again");
        // Waits until one row alone is still asking, the one whose server hangs. The others have
        // their answers or have failed by then, which shows that a slow resolver does not hold
        // them up.
        ASSERT_TRUE(waitUntil([&] { return stage.texts().count("Asking…") == 1; }));
        EXPECT_THAT(stage.texts(), IsSupersetOf({"Asking 5 resolvers…", "Didn't answer", "203.0.113.10"}));
    }
    stage.click("Check Again");
    // Agreement of all is possible only if the hanging and the failed row of the previous round
    // are gone.
    EXPECT_TRUE(stage.waitForText("All resolvers agree"));
}

} // namespace
} // namespace pelorin
