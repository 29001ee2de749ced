/*
 * Runs the domain report from typed text to score and compares the model's properties with the
 * known state of the test hosts. Most tests go through finish, which starts a run and blocks until
 * it is over; two leave the network out, one feeding subdomain updates by hand and one setting
 * expiry values directly. They share a fixture whose clock moves by hand, so time limits can be
 * hit exactly. The score is read together with the checks, since each passed check adds its
 * points.
 */
#include "domain/DomainReportModel.h"

#include "support/ManualClock.h"
#include "support/Support.h"

namespace pelorin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Kind = SubdomainState::Kind;

// The clock is declared before the model, so it exists when the model is built with it and is
// destroyed after it.
struct DomainReport : testing::Test {
    ManualClock clock;
    DomainReportModel report{clock};

    // Relies on run raising isRunning before it returns; otherwise the wait could end at once on
    // the old false value. The assertion leaves only this helper when time runs out, so the
    // calling test still goes on to its own expectations.
    void finish(const QString& text)
    {
        report.run(text);
        ASSERT_TRUE(waitUntil([&] { return !report.isRunning; }, 60));
    }
};

TEST_F(DomainReport, ANameBelowTheApexInheritsItsRecordsAndRegistration)
{
    // The space, the scheme, the capitals and the path must all be stripped before the name is
    // looked up.
    finish(" HTTPS://WWW.Example.com/about");
    EXPECT_EQ(report.domain.value(), "www.example.com");
    EXPECT_EQ(report.apex.value(), "example.com");
    EXPECT_EQ(report.score(), 100);
    EXPECT_THAT(report.mx.value(), ElementsAre("10 mail.example.com", "20 backup.example.com"));
    EXPECT_THAT(report.ns.value(), IsEmpty());
    EXPECT_EQ(report.hostLocation.value(), "Amsterdam, North Holland, Netherlands");

    // Order matters here: names with one label below the apex come first, alphabetically, and the
    // deeper api.eu.example.com comes last although it would sort first as plain text. An alias
    // shows its target after an arrow, a direct record its address.
    EXPECT_THAT(report.subdomains.value(), ElementsAre(Subdomain{"cdn.example.com", {Kind::live, "→ edge.cdn.test"}},
                                                       Subdomain{"mail.example.com", {Kind::live, "203.0.113.11"}},
                                                       Subdomain{"old.example.com", {Kind::notResolving}},
                                                       Subdomain{"www.example.com", {Kind::live, "203.0.113.10"}},
                                                       Subdomain{"api.eu.example.com", {Kind::live, "203.0.113.12"}}));
    // Counts are per source and overlap: 2 + 2 + 5 makes 9 names for the five rows above, so a
    // name reported twice is merged. The order is left open because it depends on which source
    // answers first.
    EXPECT_THAT(report.subdomainSources.value(),
                UnorderedElementsAre("Certificate Transparency (Cert Spotter): 2", "Passive DNS (HackerTarget): 2",
                                     "Certificate Transparency (crt.sh): 5"));
    EXPECT_EQ(report.sourcesDone.value(), 3);
    EXPECT_THAT(report.sameIPDomains.value(), ElementsAre("neighbour.test", "lab.test"));

    // Text that is no domain must not start a run or clear the finished report, so the old score
    // is still there without any waiting.
    report.run("no dot");
    EXPECT_EQ(report.score(), 100);
    EXPECT_FALSE(report.isRunning);
}

TEST_F(DomainReport, ACertificateThatIsNotTrustedEarnsNothingButItsExpiry)
{
    // The subject is still reported when trust fails. The 20 points for a valid certificate are
    // lost and the 10 for its expiry are kept, which makes the whole score 10.
    finish("self-signed.test");
    EXPECT_EQ(report.certSubject.value(), "self-signed.test");
    EXPECT_EQ(report.checks().first(), (HealthCheck{"No valid HTTPS certificate", false, 20}));
    EXPECT_EQ(report.score(), 10);
}

TEST_F(DomainReport, TheExpiryCheckAndTheReasonAgreeOnWhichCertificateFailed)
{
    // Each case pairs the reason for the failure with the expiry check expected beside it. With
    // oldmid.test the intermediate has expired but the site's own certificate has 89 days left, so
    // the expiry check passes; only expired.test fails both. The first two reasons end in a date,
    // which is why just their beginning is compared.
    const QList<std::tuple<QString, QString, HealthCheck>> cases{
        {"oldmid.test",
         "Certificate not trusted: the intermediate “Old Mid” expired on ",
         {"Certificate valid for 89 more days", true, 10}},
        {"expired.test", "Certificate not trusted: it expired on ", {"Certificate expired 30 days ago", false, 10}},
        {"stranger.test",
         "Certificate not trusted: it was issued by “Stranger Root”",
         {"Certificate valid for 89 more days", true, 10}},
    };
    for (const auto& [domain, reason, expiry] : cases) {
        finish(domain);
        EXPECT_TRUE(report.certError.value().value_or("").startsWith(reason))
            << report.certError.value()->toStdString();
        EXPECT_EQ(report.checks()[0], (HealthCheck{"No valid HTTPS certificate", false, 20})) << domain;
        EXPECT_EQ(report.checks()[1], expiry) << domain;
        EXPECT_EQ(report.score(), expiry.pass ? 10 : 0) << domain;
    }
}

TEST_F(DomainReport, ASiteWithoutHttpsCanStillRedirectToIt)
{
    // The plain HTTP answer is judged apart from the HTTPS attempt, so a failed website check must
    // not stop the redirect from being recorded.
    finish("example.net");
    EXPECT_EQ(report.webError.value(), "Website did not respond over HTTPS");
    EXPECT_TRUE(report.httpRedirectsToHttps);
}

TEST_F(DomainReport, TheWebsiteIsThatOfTheLastAnswerWhateverItsStatus)
{
    // A 404 counts as an answer: it is stored as the status and leaves webError empty.
    finish("moved.test");
    EXPECT_EQ(report.httpStatus.value(), 404);
    EXPECT_EQ(report.finalURL.value(), "https://elsewhere.test/");
    EXPECT_EQ(report.server.value(), std::nullopt);
    EXPECT_EQ(report.webError.value(), std::nullopt);
}

TEST_F(DomainReport, ResolvesNoMoreThan150Subdomains)
{
    // With two sources pointed at hosts that give nothing usable, the list comes from crt.sh alone
    // and the counts are exact. Both settings are named objects, so they last through the run.
    const ScopedSetting first("endpoint.certSpotter", "failing.test"), second("endpoint.hackerTarget", "garbage.test");
    finish("busy.test");
    const auto count = [&](Kind kind) {
        return std::ranges::count(report.subdomains.value(), kind,
                                  [](const Subdomain& entry) { return entry.state.kind; });
    };
    // The 200 names split into 75 + 75 = 150 that were looked up and 50 beyond the limit, which
    // stay listed as not checked.
    EXPECT_EQ(report.liveCount(), 75);
    EXPECT_EQ(count(Kind::notResolving), 75);
    EXPECT_EQ(count(Kind::notChecked), 50);
    EXPECT_THAT(report.subdomainSources.value(), ElementsAre("Certificate Transparency (crt.sh): 200"));
}

TEST_F(DomainReport, ResolutionsArriveTogetherAndSurviveALaterSource)
{
    report.apply({SubdomainUpdate::Found{{"a.x.test", "b.x.test"}, "First"}});
    report.apply({SubdomainUpdate::Resolved{"a.x.test", "192.0.2.1"}});
    // Resolutions are held back and shown in one go. At 0.2 after the first nothing is visible
    // yet; at 0.26 both are, although the second is only 0.06 old, so the delay counts from the
    // first one waiting.
    clock.advance(0.2);
    report.apply({SubdomainUpdate::Resolved{"b.x.test", "192.0.2.2"}});
    EXPECT_EQ(report.liveCount(), 0);
    clock.advance(0.06);
    EXPECT_EQ(report.liveCount(), 2);

    // The repeated b.x.test must neither add a row nor lose its resolved state, which leaves three
    // rows with two of them live.
    report.apply({SubdomainUpdate::Found{{"b.x.test", "c.x.test"}, "Second"}});
    EXPECT_EQ(report.subdomains->size(), 3);
    EXPECT_EQ(report.liveCount(), 2);
}

TEST_F(DomainReport, ARunThatIsReplacedOrDestroyedAtAnyStageWritesNothingMore)
{
    using Flag = QProperty<bool> DomainReportModel::*;
    // Each pass interrupts a run at another point, from its start to the moment when the TLS part
    // is done.
    for (const Flag stage : {&DomainReportModel::isRunning, &DomainReportModel::registrationDone,
                             &DomainReportModel::dnsDone, &DomainReportModel::tlsDone}) {
        // This model is destroyed in the middle of its run, while the fixture's model has its run
        // replaced by a new one. Work still pending from either must not touch a model afterwards.
        auto leaving = std::make_unique<DomainReportModel>();
        leaving->run("www.example.com");
        report.run("www.example.com");
        ASSERT_TRUE(waitUntil([&] { return (report.*stage).value(); }));
        leaving.reset();
        finish("unregistered.com");
        EXPECT_TRUE(report.unregistered && report.allDone() && report.subdomainsDone);
        EXPECT_EQ(report.score(), 0);
        EXPECT_FALSE(report.registrar.value() || report.hostIP.value() || report.httpStatus.value());
        EXPECT_THAT(report.subdomains.value(), IsEmpty());
        EXPECT_EQ(report.sourcesDone.value(), 3);
    }
}

TEST_F(DomainReport, ChecksTurnAtTheirLimits)
{
    // A model that has never run fails each check. The order of this list also fixes the positions
    // used below: 1 is the certificate's expiry and 7 the registration's.
    QStringList labels;
    for (const HealthCheck& check : report.checks())
        labels.append(check.label);
    EXPECT_THAT(labels,
                ElementsAre("No valid HTTPS certificate", "Certificate expiry unknown",
                            "HTTP does not redirect to HTTPS", "HSTS not enabled", "No SPF record (spoofing risk)",
                            "No DMARC record", "DNSSEC not enabled", "Registration expiry unknown", "No CAA record"));

    // Hours from now, label and total score. 336 hours are 14 days and earn 20 + 10; one hour less
    // is 13 whole days, which costs the 10 for expiry; an expired certificate loses both. Parts of
    // a day are dropped on either side: 3 × 24 + 23 = 95 hours ago still reads as 3 days.
    const QList<std::tuple<int, QString, int>> certificates{{14 * 24, "Certificate valid for 14 more days", 30},
                                                            {14 * 24 - 1, "Certificate expires in 13 days", 20},
                                                            {-1, "Certificate expired less than a day ago", 0},
                                                            {-25, "Certificate expired 1 day ago", 0},
                                                            {-3 * 24 - 23, "Certificate expired 3 days ago", 0}};
    for (const auto& [hours, label, score] : certificates) {
        // Set from the manual clock, which stands still between this line and the checks, so the
        // limits are met to the hour.
        report.certNotAfter = clock.now().addSecs(hours * 3600);
        EXPECT_EQ(report.checks()[1].label, label);
        EXPECT_EQ(report.score(), score);
    }

    report.expiresInDays = 31;
    EXPECT_EQ(report.checks()[7], (HealthCheck{"Domain renews in 31 days", true, 5}));
    report.expiresInDays = 30;
    EXPECT_EQ(report.checks()[7], (HealthCheck{"Domain expires in 30 days!", false, 5}));

    // The sp tag comes first and must not be taken for p. Tag names match in either case, and the
    // value is trimmed and lowercased. A record without p still counts, as “set”.
    EXPECT_EQ(dmarcPolicy("v=DMARC1; sp=none;\tP=Quarantine "), "quarantine");
    EXPECT_EQ(dmarcPolicy("v=DMARC1"), "set");
}

} // namespace
} // namespace pelorin
