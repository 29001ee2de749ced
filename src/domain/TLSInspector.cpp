#include "domain/TLSInspector.h"

#include "core/Fetch.h"
#include "core/OutsideText.h"
#include "core/Strings.h"
#include "domain/CertificateText.h"
#include "domain/X509.h"
#include "platform/TlsHandshake.h"

namespace pelorin::TLSInspector {

namespace {

using Outcome = TlsHandshake::Outcome;

constexpr double timeout = 10;
constexpr int mostRedirects = 16;

QString protocolText(int version)
{
    return version == 0x0304 ? "TLS 1.3" : version == 0x0303 ? "TLS 1.2" : "TLS";
}

// A name out of a certificate, or one that it is checked against, with what could hide or disguise it escaped.
QString quoted(const QString& name)
{
    return "“" + escapedText(name) + "”";
}

// "it" for the server's own certificate, else "the intermediate “Old Mid”".
QString certificateWord(const TlsHandshake::Rejection& rejection)
{
    using enum TlsHandshake::Place;
    if (rejection.place == server)
        return "it";
    const QString place = rejection.place == root ? "the root" : "the intermediate";
    return place + (rejection.name ? ' ' + quoted(*rejection.name) : " certificate");
}

QString reasonText(const TlsHandshake::Rejection& rejection, const QString& host)
{
    using enum TlsHandshake::Doubt;
    const QString certificate = certificateWord(rejection);
    switch (rejection.doubt) {
    case expired:
        return certificate +
               (rejection.notAfter ? " expired on " + longDateText(*rejection.notAfter) : QString(" has expired"));
    case notYetValid:
        return certificate + (rejection.notBefore ? " is not valid until " + longDateText(*rejection.notBefore)
                                                  : QString(" is not valid yet"));
    case otherHost:
        return rejection.name ? "it is for " + quoted(*rejection.name) + ", not " + quoted(host)
                              : "it is for another name";
    case selfSigned: return "it is self-signed";
    // The root that the server sent along, which issued the server's certificate or an intermediate above it.
    case untrustedRoot:
        if (!rejection.name)
            return "its root is not one that this computer trusts";
        return (rejection.depth == 1 ? "it was issued by " : "its chain ends at ") + quoted(*rejection.name) +
               ", which this computer does not trust";
    case unknownIssuer:
        if (!rejection.issuerName)
            return certificate + " has an issuer that this computer does not know";
        return certificate + " was issued by " + quoted(*rejection.issuerName) + ", which this computer does not know";
    case revoked: return certificate + " has been revoked";
    case other: break;
    }
    return certificate + " failed verification: " + rejection.detail;
}

QString untrustedText(const std::optional<TlsHandshake::Rejection>& rejection, const QString& host)
{
    if (!rejection || (rejection->doubt == TlsHandshake::Doubt::other && rejection->detail.isEmpty()))
        return "Certificate not trusted or handshake failed";
    return "Certificate not trusted: " + reasonText(*rejection, host);
}

Result resultOf(const TlsHandshake& handshake, const QString& host)
{
    Result result;
    if (!handshake.chain.isEmpty()) {
        const X509::Parsed leaf = X509::parse(handshake.chain.first());
        std::optional<QString> subject = leaf.subjectCN;
        if (!subject && handshake.subjectSummary)
            subject = escapedText(*handshake.subjectSummary);
        result.certificate = {subject, leaf.issuer, leaf.notAfter};
        if (handshake.protocolVersion)
            result.certificate->tlsProtocol = protocolText(*handshake.protocolVersion);
    }
    if (handshake.outcome == Outcome::noAnswer && !result.certificate)
        result.failure = "No HTTPS on port 443";
    else if (handshake.outcome != Outcome::trusted)
        result.failure = untrustedText(handshake.rejection, host);
    return result;
}

Task<TlsHandshake> shakeHands(QUrl url)
{
    return tlsHandshake(url.host(QUrl::FullyEncoded), quint16(url.port(443)), timeout);
}

Task<std::optional<QUrl>> redirectTarget(QUrl url, RunToken token)
{
    try {
        const HttpResponse response = co_await sharedSession().send({.url = url,
                                                                     .method = "HEAD",
                                                                     .headers = {{"User-Agent", ""}},
                                                                     .totalTimeout = timeout,
                                                                     .redirects = HttpRequest::Redirects::stop,
                                                                     .connection = HttpRequest::Connection::fresh},
                                                                    token);
        if (const auto location = response.header("Location"); location && response.status / 100 == 3)
            co_return url.resolved(QUrl::fromEncoded(*location));
    } catch (const TransportError&) {
        // What the handshakes have shown so far stands.
    }
    co_return std::nullopt;
}

} // namespace

Task<Result> inspect(QString host, RunToken token)
{
    QUrl url("https://" + host + '/');
    if (!url.isValid() || url.host().isEmpty())
        co_return {.failure = "Invalid host"};

    TlsHandshake last = co_await shakeHands(url);
    for (int redirects = 0; last.outcome == Outcome::trusted && redirects < mostRedirects; ++redirects) {
        const auto target = co_await redirectTarget(url, token);
        if (!target)
            break;
        const bool isSameServer = target->scheme() == url.scheme() && target->authority() == url.authority();
        url = *target;
        if (url.scheme() != "https" || isSameServer)
            continue;
        TlsHandshake next = co_await shakeHands(url);
        if (next.chain.isEmpty())
            break;
        last = std::move(next);
    }
    co_return resultOf(last, url.host());
}

} // namespace pelorin::TLSInspector
