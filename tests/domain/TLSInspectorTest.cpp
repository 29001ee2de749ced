/*
 * Inspects the certificates of the test hosts and checks both halves of the result: the
 * certificate's details and the text that says why it failed. The two are independent, since an
 * untrusted certificate comes with its details as well as a reason. Expected dates are read from
 * the certificate files with openssl or from a direct handshake, so they hold however often the
 * certificates are remade. The last two tests go below the inspector to tlsHandshake, for silence
 * and for an outdated server.
 */
#include "domain/TLSInspector.h"

#include "core/Strings.h"
#include "domain/RegistryDate.h"
#include "platform/TlsHandshake.h"
#include "support/Support.h"

namespace pelorin {
namespace {

// The general text, expected where a server answers but sends no certificate that could be blamed.
const QString untrusted = "Certificate not trusted or handshake failed";

TEST(TLSInspector, ReportsTheCertificateAtTheEndOfTheRedirects)
{
    const auto [certificate, failure] = wait(TLSInspector::inspect("moved.test"));
    ASSERT_TRUE(certificate);
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(certificate->subject, "elsewhere.test");
    EXPECT_EQ(certificate->issuer, "Sandbox Trust (Sandbox Authority)");
    EXPECT_EQ(certificate->tlsProtocol, "TLS 1.2");
    // The direct handshake with elsewhere.test shows that the date belongs to the last host of the
    // redirects, not to moved.test.
    EXPECT_EQ(certificate->notAfter, wait(tlsHandshake("elsewhere.test", 443, 30)).notAfter);
}

// When a certificate of the sandbox's sites starts or ends being valid.
QDateTime validity(const QString& name, const QString& end)
{
    // The command prints a line such as “notAfter=2030-01-02 03:04:05Z”. What follows the first
    // equals sign is the date, and the space becomes a T because Qt's ISO format expects one.
    const QString line =
        shell("openssl x509 -noout -dateopt iso_8601 -" + end + " -in $PELORIN_SANDBOX/tls/" + name + ".pem");
    return QDateTime::fromString(line.section('=', 1).trimmed().replace(' ', 'T'), Qt::ISODate);
}

TEST(TLSInspector, NamesTheCertificateOfTheChainThatFailedAndWhyBesideTheServersDetails)
{
    // The name on the certificate that the server presents for names that have none of their own.
    const QString shared = wait(tlsHandshake("wrong-host.test", 443, 30)).subjectSummary.value_or("");
    const QDateTime oldMidExpiry(QDate(2023, 5, 3), QTime(12, 0), Qt::UTC);
    // Host, expected subject and reason. For stranger.test the issuer is known but not trusted,
    // for orphan.test it could not be found at all, and for oldmid.test the fault lies with the
    // intermediate. The last two hosts get the shared certificate, so the subject differs from the
    // host and the reason names both.
    const QList<std::tuple<QString, QString, QString>> cases{
        {"oldmid.test", "oldmid.test", "the intermediate “Old Mid” expired on " + longDateText(oldMidExpiry)},
        {"stranger.test", "stranger.test", "it was issued by “Stranger Root”, which this computer does not trust"},
        {"orphan.test", "orphan.test", "it was issued by “Missing Mid”, which this computer does not know"},
        {"expired.test", "expired.test", "it expired on " + longDateText(validity("expired", "enddate"))},
        {"future.test", "future.test", "it is not valid until " + longDateText(validity("future", "startdate"))},
        {"self-signed.test", "self-signed.test", "it is self-signed"},
        {"wrong-host.test", shared, "it is for “" + shared + "”, not “wrong-host.test”"},
        {"203.0.113.10", shared, "it is for “" + shared + "”, not “203.0.113.10”"},
    };
    for (const auto& [host, subject, reason] : cases) {
        const auto [certificate, failure] = wait(TLSInspector::inspect(host));
        // An untrusted certificate must still be returned; the assertion also guards the access
        // that follows.
        ASSERT_TRUE(certificate) << host;
        EXPECT_EQ(certificate->subject, subject);
        EXPECT_EQ(failure, "Certificate not trusted: " + reason) << host;
    }
    // An empty name would have made the expectations for the shared certificate meaningless, since
    // it stands on both sides of them.
    EXPECT_FALSE(shared.isEmpty());
    EXPECT_EQ(wait(TLSInspector::inspect("expired.test")).certificate->notAfter, validity("expired", "enddate"));
    // Negative because the end lies in the past. This ties the certificate's file to the 30 days
    // that the report shows for it.
    EXPECT_EQ(wholeDaysBetween(QDateTime::currentDateTime(), validity("expired", "enddate")), -30);
}

TEST(TLSInspector, EscapesTheInvisibleCharactersOfATrustedCertificatesName)
{
    const auto [certificate, failure] = wait(TLSInspector::inspect("invisible.test"));
    ASSERT_TRUE(certificate);
    EXPECT_EQ(failure, std::nullopt);
    // The name holds a zero-width space. Trust does not exempt it: the subject shows the escape as
    // six visible characters.
    EXPECT_EQ(certificate->subject, "pay\\u200Bpal.com");
}

TEST(TLSInspector, SaysWhyThereIsNoCertificate)
{
    // A name that does not resolve and a host without HTTPS share one message. The unclosed
    // bracket is refused as a host before that.
    const QList<std::pair<QString, QString>> cases{{"not-tls.test", untrusted},
                                                   {"example.net", "No HTTPS on port 443"},
                                                   {"nowhere.test", "No HTTPS on port 443"},
                                                   {"[bad.test", "Invalid host"}};
    for (const auto& [host, expected] : cases) {
        const auto [certificate, failure] = wait(TLSInspector::inspect(host));
        EXPECT_FALSE(certificate) << host;
        EXPECT_EQ(failure, expected) << host;
    }
}

TEST(TlsHandshake, GivesUpOnSilence)
{
    // Silence comes at two stages: the first host never answers the connection, the second never
    // gets its name resolved. The limit of 0.2 has to cover both.
    for (const char* host : {"blackhole.test", "name.stuck.test"})
        EXPECT_EQ(wait(tlsHandshake(host, 443, 0.2)).outcome, TlsHandshake::Outcome::noAnswer) << host;
}

TEST(TlsHandshake, SpeaksOutdatedProtocolsAndNamesASubjectWithoutACommonName)
{
    // The organization's name has a line feed in it.
    shell("cd && printf '[req]\\ndistinguished_name=dn\\nprompt=no\\n[dn]\\nO=Old\\\\nShop\\n' >old.cnf && "
          "openssl req -x509 -newkey rsa:2048 -nodes -config old.cnf -out old.pem -keyout old.pem 2>&1");
    // Current OpenSSL refuses TLS 1.0 at its usual security level, so the server lowers it to 0.
    const Background server("openssl s_server -www -accept 4433 -tls1 -cipher DEFAULT@SECLEVEL=0 -cert ~/old.pem");
    // Without its header, ss prints nothing until a socket listens on the port. Connecting earlier
    // would be refused.
    ASSERT_TRUE(waitUntil([] { return !shell("ss -Hltn sport = 4433").isEmpty(); }));

    const TlsHandshake handshake = wait(tlsHandshake("localhost", 4433, 30));
    EXPECT_EQ(handshake.outcome, TlsHandshake::Outcome::untrusted);
    // 0x0301 is how TLS 1.0 appears on the wire.
    EXPECT_EQ(handshake.protocolVersion, 0x0301);
    // With no common name the organization stands in. The handshake hands it over raw, line feed
    // included; escaping is left to the inspector, as its subject below shows.
    EXPECT_EQ(handshake.subjectSummary, "Old\nShop");

    const auto [certificate, failure] = wait(TLSInspector::inspect("localhost:4433"));
    ASSERT_TRUE(certificate);
    EXPECT_EQ(certificate->subject, "Old\\nShop");
    // An outdated version is not spelled out, unlike the “TLS 1.2” of a current server.
    EXPECT_EQ(certificate->tlsProtocol, "TLS");
}

} // namespace
} // namespace pelorin
