#include "domain/TLSInspector.h"

#include "core/Fetch.h"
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

QString untrustedText(TlsHandshake::Doubt doubt)
{
    using enum TlsHandshake::Doubt;
    switch (doubt) {
    case expired: return "Certificate not trusted: it has expired";
    case notYetValid: return "Certificate not trusted: it is not valid yet";
    case otherHost: return "Certificate not trusted: it is for another name";
    case selfSigned: return "Certificate not trusted: it is self-signed";
    case unknownIssuer: return "Certificate not trusted: its issuer is unknown";
    case none:
    case other: break;
    }
    return "Certificate not trusted or handshake failed";
}

Result resultOf(const TlsHandshake& handshake)
{
    Result result;
    if (!handshake.chain.isEmpty()) {
        const X509::Parsed leaf = X509::parse(handshake.chain.first());
        std::optional<QString> subject = leaf.subjectCN;
        if (!subject && handshake.subjectSummary)
            subject = X509::escapedText(*handshake.subjectSummary);
        result.certificate = {subject, leaf.issuer, leaf.notAfter};
        if (handshake.protocolVersion)
            result.certificate->tlsProtocol = protocolText(*handshake.protocolVersion);
    }
    if (handshake.outcome == Outcome::noAnswer && !result.certificate)
        result.failure = "No HTTPS on port 443";
    else if (handshake.outcome != Outcome::trusted)
        result.failure = untrustedText(handshake.doubt);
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
    co_return resultOf(last);
}

} // namespace pelorin::TLSInspector
