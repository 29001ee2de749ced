/*
 * Fetches a URL with one HTTP client that all calls share, and turns a bad URL or an unsuccessful
 * status into a NetError. fetchText decodes what fetchData returns.
 */
#include "core/Fetch.h"

#include "platform/Bundle.h"

namespace pelorin {

QByteArray userAgent()
{
    const QString version = Bundle::shortVersion();
    return "Pelorin/" + (version.isEmpty() ? "1" : version.toUtf8()) + " (Linux)";
}

HttpClient& sharedSession()
{
    // Built at the first call and kept until the program ends, so the user agent is worked out
    // once.
    static HttpClient session(userAgent());
    return session;
}

QUrl parseURL(const QString& text)
{
    const QUrl url(text);
    // Empty text also ends here, since an empty QUrl is not valid.
    if (!url.isValid())
        throw NetError::invalidURL();
    return url;
}

Task<QByteArray> fetchData(QString url, QString accept, double timeout, RunToken token)
{
    HttpRequest request{
        .url = parseURL(url), .headers = {{"Accept", accept.toUtf8()}}, .idleTimeout = timeout, .totalTimeout = 20};
    HttpResponse response = co_await sharedSession().send(std::move(request), token);
    if (!response.isSuccess())
        throw NetError::http(response.status);
    co_return std::move(response.body);
}

Task<QString> fetchText(QString url, double timeout, RunToken token)
{
    co_return QString::fromUtf8(co_await fetchData(url, "application/json, text/plain, */*", timeout, token));
}

} // namespace pelorin
