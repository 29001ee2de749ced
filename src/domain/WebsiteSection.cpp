#include "core/Fetch.h"
#include "core/TcpRequest.h"
#include "domain/DomainReportModel.h"

namespace pelorin {

namespace {

Task<std::optional<HttpResponse>> fetchFrontPage(QUrl url, RunToken token)
{
    const auto dropBody = [](const HttpResponse&, QByteArrayView) { return HttpRequest::Flow::proceed; };
    try {
        co_return co_await sharedSession().send(
            {.url = url, .idleTimeout = 10, .totalTimeout = 20, .receive = dropBody}, token);
    } catch (const TransportError&) {
        co_return std::nullopt;
    }
}

// By hand, so that the redirect itself is seen and not followed.
Task<QString> askPlainHttp(QString domain)
{
    const QString request =
        "HEAD / HTTP/1.1\r\nHost: " + domain + "\r\nUser-Agent: " + userAgent() + "\r\nConnection: close\r\n\r\n";
    try {
        co_return co_await tcpRequest(domain, 80, request, 6, 8192);
    } catch (const NetError&) {
        co_return QString();
    }
}

} // namespace

Task<> DomainReportModel::runWebsite(RunToken token)
{
    if (const QUrl url("https://" + domain.value() + '/'); url.isValid()) {
        const auto response = co_await fetchFrontPage(url, token);
        if (token.isStale())
            co_return;
        if (response) {
            httpStatus = response->status;
            finalURL = response->finalUrl.toString(QUrl::FullyEncoded);
            if (const auto name = response->header("Server"))
                server = QString::fromUtf8(*name);
            hsts = response->header("Strict-Transport-Security").has_value();
            responseMs = int(response->milliseconds);
        } else {
            webError = "Website did not respond over HTTPS";
        }
    }

    const QString answer = co_await askPlainHttp(domain);
    if (token.isStale())
        co_return;
    httpRedirectsToHttps = redirectsToHttps(answer);
    webDone = true;
}

bool redirectsToHttps(const QString& answer)
{
    static const QString locationLabel = "location:";
    const QStringList lines = answer.toLower().split("\r\n");
    const auto hasStatus = [&](const char* status) { return lines.first().contains(status); };
    const auto location =
        std::ranges::find_if(lines, [](const QString& line) { return line.startsWith(locationLabel); });
    return std::ranges::any_of(std::array{" 301", " 302", " 307", " 308"}, hasStatus) && location != lines.end() &&
           location->sliced(locationLabel.size()).trimmed().startsWith("https://");
}

} // namespace pelorin
