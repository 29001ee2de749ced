/*
 * Drives the domain page the way a user does, by typing a domain and pressing Return, and reads
 * back the texts of its cards. The fixture gives each of its tests a fresh page on a stage;
 * reportOn waits for the whole report, while start returns at once for tests that look at a run in
 * progress. Most domains stand for one situation, such as a missing certificate or an unregistered
 * name. The last test checks the score's grade and colour without a page.
 */
#include "lookups/views/DomainView.h"

#include "core/Fetch.h"
#include "lookups/DateText.h"
#include "lookups/DomainReportText.h"
#include "lookups/views/ScoreHeader.h"
#include "support/Stage.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QLineEdit>
#include <QRegularExpression>

namespace pelorin {
namespace {

using testing::Contains;
using testing::IsSupersetOf;

struct DomainChecker : testing::Test {
    DomainView* page = new DomainView("");
    // Declared after page because it is built from it; members are initialised in the order of
    // declaration.
    Stage stage{page};

    void start(const QString& text)
    {
        stage.type(domainPrompt, text);
        stage.press(Qt::Key_Return);
    }

    QStringList reportOn(const QString& text)
    {
        start(text);
        // Waits on the model and not on a text, because which texts appear depends on the domain.
        // The limit of 60 leaves room for services that fail slowly.
        EXPECT_TRUE(waitUntil([&] { return !page->model().isRunning; }, 60));
        EXPECT_FALSE(stage.shows("In progress"));
        return stage.texts();
    }
};

TEST_F(DomainChecker, AHealthyDomainScores100WithEveryCardFilled)
{
    EXPECT_TRUE(stage.shows("Check a domain's health") && !stage.shows("Monitor"));
    EXPECT_THAT(reportOn("HTTP://Example.com/about"),
                IsSupersetOf({"100", "A", "Score 100, grade A", "HTTPS with a valid certificate, passed",
                              "DMARC policy: reject", "Example Registrar, Inc.", "Signed",
                              "Sandbox Trust (Sandbox Authority)", "TLS 1.3", "HTTP 200", "sandbox/1.0", "Redirects",
                              "AS64500 Example Hosting", "ns1.example.com\nns2.example.com", "v=spf1 mx -all",
                              "Subdomains (4 live / 5)", "Not resolving", "Monitor"}));
    // These two would stand on the certificate card only if something were wrong with it.
    EXPECT_FALSE(stage.shows("Result") || stage.shows("Warning"));
    EXPECT_EQ(page->model().certSubject.value(), "example.com");
    // The field is rewritten to the bare domain: scheme, capitals and path of the typed text are
    // gone.
    EXPECT_EQ(field(&stage, domainPrompt)->text(), "example.com");
    // Five subdomains, live or not, at 26 each plus 34 make 164, so the table takes no more height
    // than its rows need.
    EXPECT_EQ(stage.findChild<QAbstractItemView*>()->height(), 5 * 26 + 34);
    EXPECT_EQ(stage.notice(), "example.com: Score 100, grade A. 9 of 9 checks passed.");

    stage.click("Copy Live");
    // Four of the five names resolve. The fifth, old.example.com, is in the copy of all names
    // alone.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "cdn.example.com\nmail.example.com\nwww.example.com\napi.eu.example.com");
    stage.click("Copy All");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("old.example.com"));

    // Text that is no domain starts no run, so the finished report stays on the page.
    start("no dot");
    EXPECT_TRUE(stage.shows("100"));
}

TEST_F(DomainChecker, EachCardSaysWhatIsMissing)
{
    EXPECT_THAT(reportOn("unregistered.com"),
                IsSupersetOf({"0", "F", "Not registered", "No HTTPS on port 443", "Website did not respond over HTTPS",
                              "Doesn't resolve to IPv4", "Missing", "None", "No public subdomains found."}));

    // Registered and resolving but without HTTPS: the registrar and address cards are filled while
    // the certificate and website cards say what is missing.
    const QStringList withoutHttps = reportOn("example.net");
    EXPECT_THAT(withoutHttps, IsSupersetOf({"25", "No HTTPS on port 443", "Website did not respond over HTTPS",
                                            "Example Registrar, Inc.", "203.0.113.11"}));
    // The order of the texts is part of the check: the missing CAA record is listed ahead of the
    // redirect.
    EXPECT_LT(withoutHttps.indexOf("No CAA record"), withoutHttps.indexOf("HTTP redirects to HTTPS"));
    EXPECT_FALSE(stage.shows("HSTS") || stage.shows("AAAA"));
}

TEST_F(DomainChecker, TheCertificateCardSaysWhichCertificateIsNotTrustedAndWhyBesideItsDetails)
{
    const QString prefix = "Certificate not trusted: ";
    // Each case is a domain, the reason for the distrust and the line on expiry. An empty reason
    // stands for one that can be put together only after the run, from the certificate's own date.
    const QList<std::tuple<QString, QString, QString>> cases{
        {"oldmid.test",
         prefix + "the intermediate “Old Mid” expired on " + longDateText({{2023, 5, 3}, {12, 0}, Qt::UTC}),
         "Certificate valid for 89 more days"},
        {"stranger.test", prefix + "it was issued by “Stranger Root”, which this computer does not trust",
         "Certificate valid for 89 more days"},
        // The date of its own expiry, as the card shows it.
        {"expired.test", "", "Certificate expired 30 days ago"},
        {"self-signed.test", prefix + "it is self-signed", "Certificate valid for 89 more days"},
    };
    // An expiry in the past must read "30 days ago", never as a count below zero.
    static const QRegularExpression negativeDays(R"(-\d+ days)");
    for (const auto& [domain, reason, expiry] : cases) {
        const QStringList texts = reportOn(domain);
        // Falls back to an empty date where the certificate has none, so that a missing date fails
        // the comparison below and does not break the test.
        const QString validUntil = longDateText(page->model().certNotAfter.value().value_or(QDateTime()));
        EXPECT_THAT(texts, IsSupersetOf(QStringList{
                               "Warning", reason.isEmpty() ? prefix + "it expired on " + validUntil : reason,
                               validUntil, expiry, "Issued to", domain, "No valid HTTPS certificate"}))
            << domain.toStdString();
        EXPECT_FALSE(texts.join('\n').contains(negativeDays)) << domain.toStdString();
        // Compares both ways: the word must be there for the self-signed certificate and must be
        // absent for the others.
        EXPECT_EQ(texts.join('\n').contains("self-signed"), domain == "self-signed.test") << domain.toStdString();
    }
}

TEST_F(DomainChecker, ShowsTheInvisibleCharactersInACertificatesName)
{
    const QStringList texts = reportOn("invisible.test");
    // The zero-width space U+200B is written out as its escape, so the name cannot pass for
    // paypal.com. The certificate itself still counts as valid.
    EXPECT_THAT(texts, IsSupersetOf({"Issued to", "pay\\u200Bpal.com", "HTTPS with a valid certificate"}));
    EXPECT_FALSE(stage.shows("Warning"));
}

TEST_F(DomainChecker, EndsEvenWhenEveryServiceFails)
{
    // Holds the settings until the test ends, past the run in reportOn. A list builds each one in
    // place and never moves it.
    std::list<ScopedSetting> servers;
    for (const QString endpoint : {"dnsGoogle", "rdapRedirector", "certSpotter", "hackerTarget", "whoisLegacyRegistry"})
        servers.emplace_back("endpoint." + endpoint, "failing.test");
    // These two do answer, but with something unusable, which covers the other way for a service
    // to fail.
    for (const QString endpoint : {"dnsCloudflare", "crtSh"})
        servers.emplace_back("endpoint." + endpoint, "garbage.test");
    EXPECT_THAT(reportOn("not-tls.test"),
                IsSupersetOf({"0", "Registry data unavailable", "Certificate not trusted or handshake failed",
                              "Website did not respond over HTTPS", "Doesn't resolve to IPv4", "Missing",
                              "No public subdomains found."}));
}

TEST_F(DomainChecker, CardsFillAsTheirSectionsFinishAndShowNothingOfTheRunBefore)
{
    // Leaves a finished report with a score of 25 on the page, so that anything carried over into
    // the next run can be seen.
    reportOn("example.net");
    start("held.example.com");
    EXPECT_FALSE(stage.shows("25") || stage.shows("No HTTPS on port 443"));

    const DomainReportModel& model = page->model();
    // Waits for four sections by their flags, while the run as a whole is still going on.
    ASSERT_TRUE(waitUntil(
        [&] { return model.registrationDone && model.tlsDone && model.hostingDone && model.subdomainsDone; }));
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Running checks…", "Signed", "TLS 1.3", "Example Hosting", "Live"}));
    // Exactly two cards are still waiting; the finished ones no longer say so.
    EXPECT_THAT(stage.texts(), Contains("In progress").Times(2));

    // The score of 100 is awaited only after this request, up to which the run stays unfinished.
    wait(fetchText("https://example.com/release"));
    EXPECT_TRUE(stage.waitForText("100"));
}

TEST(Score, GradesAndColoursTurnAtTheirLimits)
{
    // Pairs on both sides of each limit. Letters change at 90, 75, 60 and 40, colours at 75 and
    // 50, so 50 and 49 are both a D but differ in colour.
    const QList<std::tuple<int, QString, Tint>> cases{
        {90, "A", Tint::green},  {89, "B", Tint::green},  {75, "B", Tint::green},  {74, "C", Tint::orange},
        {60, "C", Tint::orange}, {59, "D", Tint::orange}, {50, "D", Tint::orange}, {49, "D", Tint::red},
        {40, "D", Tint::red},    {39, "F", Tint::red}};
    for (const auto& [score, letter, tint] : cases) {
        EXPECT_EQ(grade(score), letter);
        EXPECT_EQ(scoreTint(score), tint) << score;
    }
}

} // namespace
} // namespace pelorin
