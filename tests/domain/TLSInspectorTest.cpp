#include "domain/TLSInspector.h"

#include "platform/TlsHandshake.h"
#include "support/Support.h"

namespace pelorin {
namespace {

const QString untrusted = "Certificate not trusted or handshake failed";
const QString forAnotherName = "Certificate not trusted: it is for another name";

TEST(TLSInspector, ReportsTheCertificateAtTheEndOfTheRedirects)
{
    const auto [certificate, failure] = wait(TLSInspector::inspect("moved.test"));
    ASSERT_TRUE(certificate);
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(certificate->subject, "elsewhere.test");
    EXPECT_EQ(certificate->issuer, "Sandbox Trust (Sandbox Authority)");
    EXPECT_EQ(certificate->tlsProtocol, "TLS 1.2");
    EXPECT_EQ(certificate->notAfter, wait(tlsHandshake("elsewhere.test", 443, 30)).notAfter);
}

TEST(TLSInspector, KeepsTheDetailsOfACertificateThatItDoesNotTrustAndSaysWhy)
{
    const QList<std::pair<QString, QString>> cases{
        {"self-signed.test", "Certificate not trusted: it is self-signed"},
        {"wrong-host.test", forAnotherName},
        {"203.0.113.10", forAnotherName},
    };
    for (const auto& [host, reason] : cases) {
        const auto [certificate, failure] = wait(TLSInspector::inspect(host));
        ASSERT_TRUE(certificate) << host;
        EXPECT_GT(certificate->notAfter, QDateTime::currentDateTime());
        EXPECT_EQ(failure, reason) << host;
    }
}

TEST(TLSInspector, DoesNotTrustACertificateThatHasExpired)
{
    // Signed by the authority that the sandbox trusts, so that the expiry is all that is wrong with it.
    shell("cd && rm -rf expired && mkdir expired && cd expired && touch index.txt && printf '"
          "[ca]\\ndefault_ca=x\\n[x]\\ndatabase=index.txt\\nnew_certs_dir=.\\nrand_serial=yes\\ndefault_md=sha256\\n"
          "copy_extensions=copy\\npolicy=p\\n[p]\\ncommonName=supplied\\n' >ca.cnf && "
          "openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=localhost "
          "-addext subjectAltName=DNS:localhost -keyout key.pem -out request.pem 2>&1 && "
          "openssl ca -batch -config ca.cnf -cert $PELORIN_SANDBOX/tls/authority.pem "
          "-keyfile $PELORIN_SANDBOX/tls/authority.key -in request.pem -out certificate.pem -notext "
          "-startdate 20240101000000Z -enddate 20250101000000Z 2>&1");
    const Background server(
        "openssl s_server -www -accept 4434 -cert ~/expired/certificate.pem -key ~/expired/key.pem");
    ASSERT_TRUE(waitUntil([] { return !shell("ss -Hltn sport = 4434").isEmpty(); }));

    const auto [certificate, failure] = wait(TLSInspector::inspect("localhost:4434"));
    ASSERT_TRUE(certificate);
    EXPECT_EQ(certificate->subject, "localhost");
    EXPECT_EQ(certificate->notAfter, QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(failure, "Certificate not trusted: it has expired");
}

TEST(TLSInspector, SaysWhyThereIsNoCertificate)
{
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
    for (const char* host : {"blackhole.test", "name.stuck.test"})
        EXPECT_EQ(wait(tlsHandshake(host, 443, 0.2)).outcome, TlsHandshake::Outcome::noAnswer) << host;
}

TEST(TlsHandshake, SpeaksOutdatedProtocolsAndNamesASubjectWithoutACommonName)
{
    // The organization's name has a line feed in it.
    shell("cd && printf '[req]\\ndistinguished_name=dn\\nprompt=no\\n[dn]\\nO=Old\\\\nShop\\n' >old.cnf && "
          "openssl req -x509 -newkey rsa:2048 -nodes -config old.cnf -out old.pem -keyout old.pem 2>&1");
    const Background server("openssl s_server -www -accept 4433 -tls1 -cipher DEFAULT@SECLEVEL=0 -cert ~/old.pem");
    ASSERT_TRUE(waitUntil([] { return !shell("ss -Hltn sport = 4433").isEmpty(); }));

    const TlsHandshake handshake = wait(tlsHandshake("localhost", 4433, 30));
    EXPECT_EQ(handshake.outcome, TlsHandshake::Outcome::untrusted);
    EXPECT_EQ(handshake.protocolVersion, 0x0301);
    EXPECT_EQ(handshake.subjectSummary, "Old\nShop");

    const auto [certificate, failure] = wait(TLSInspector::inspect("localhost:4433"));
    ASSERT_TRUE(certificate);
    EXPECT_EQ(certificate->subject, "Old\\nShop");
    EXPECT_EQ(certificate->tlsProtocol, "TLS");
}

} // namespace
} // namespace pelorin
