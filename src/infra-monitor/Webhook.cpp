/*
 * Tells a chat or push service, or any other web server, about a monitor's event. post() picks the
 * receiver's form from the address, builds the content once and sends it, following by hand the
 * redirects that keep a post intact. It ends in an Outcome that separates a refusal from a request
 * that was acknowledged but not answered. send() reduces that to an optional reason.
 */
#include "infra-monitor/Webhook.h"

#include "core/Fetch.h"
#include "core/Strings.h"
#include "infra-monitor/MonitorConfig.h"
#include "infra-monitor/MonitorTexts.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace pelorin::Webhook {

namespace {

enum class Receiver { ntfy, slackOrGoogleChat, discord, generic };

// Tested in order, so a path that begins with "/ntfy" makes any host count as ntfy, which covers
// servers under a name of their own. An address that matches nothing gets the generic object.
Receiver receiverAt(const QUrl& url)
{
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.endsWith("ntfy.sh") || url.path(QUrl::FullyEncoded).startsWith("/ntfy"))
        return Receiver::ntfy;
    if (host.endsWith("slack.com") || host.endsWith("chat.googleapis.com"))
        return Receiver::slackOrGoogleChat;
    if (host.endsWith("discord.com") || host.endsWith("discordapp.com"))
        return Receiver::discord;
    return Receiver::generic;
}

// A test outranks a warning, and a warning outranks the up or down state, which has a value in
// those events too.
QString eventName(const Event& event)
{
    if (event.isTest)
        return "test";
    if (event.warning)
        return event.warning->event;
    return event.down ? "down" : "up";
}

QJsonObject genericObject(const Event& event, const QDateTime& now)
{
    QJsonObject object{{"event", eventName(event)},
                       {"text", event.text()},
                       {"monitor", event.monitor},
                       {"type", event.kind},
                       {"target", event.target},
                       {"group", event.group},
                       {"timestamp", now.toUTC().toString(Qt::ISODate)},
                       {"source", "Pelorin"}};
    if (event.message)
        object.insert("message", *event.message);
    if (event.downtimeSeconds)
        object.insert("downtime_seconds", *event.downtimeSeconds);
    return object;
}

HttpRequest jsonPost(const QJsonObject& object)
{
    // In compact JSON a slash can occur only inside a string, where the escaped form means the
    // same, so replacing the bytes leaves the document valid.
    return {.headers = {{"Content-Type", "application/json"}},
            .body = QJsonDocument(object).toJson(QJsonDocument::Compact).replace('/', "\\/")};
}

HttpRequest contentFor(Receiver receiver, const Event& event, const QDateTime& now)
{
    switch (receiver) {
    case Receiver::ntfy: {
        // Used when the monitor is not down; a down event takes the red tag even if it carries a
        // warning.
        const char* calmTag = event.warning ? "warning" : "green_circle";
        return {.headers = {{"Content-Type", "text/plain; charset=utf-8"},
                            {"Priority", event.down ? "high" : "default"},
                            {"Tags", event.down ? "red_circle" : calmTag}},
                .body = event.text().toUtf8()};
    }
    case Receiver::slackOrGoogleChat: return jsonPost({{"text", event.text()}});
    case Receiver::discord: return jsonPost({{"content", event.text()}, {"username", "Pelorin"}});
    case Receiver::generic: return jsonPost(genericObject(event, now));
    }
    // Each receiver returns above, so a new enumerator needs its own case.
    Q_UNREACHABLE();
}

} // namespace

Event Event::test(const QString& group)
{
    return {.monitor = "Test", .kind = "test", .group = group, .isTest = true};
}

QString Event::text() const
{
    // A warning brings its whole sentence along, so none of the other fields are added to it.
    if (warning)
        return warning->text;
    if (isTest)
        return "✅ Pelorin test alert for “" + group + "”: webhooks are working.";
    if (down)
        return "🔴 " + monitor + " is down: " + target + (message ? " (" + *message + ')' : QString()) + " · " + group;
    // An outage of 11100 seconds reads "after 3h 5m"; without a known length the phrase is left
    // out.
    const QString after = downtimeSeconds ? " after " + durationText(double(*downtimeSeconds)) : QString();
    return "🟢 " + monitor + " is back up" + after + ": " + target + " · " + group;
}

Task<Outcome> post(Event event, QString address)
{
    // A redirect that keeps the method and the body, which the others turn into a GET without either.
    constexpr auto keepsThePost = [](int status) { return status == 307 || status == 308; };
    constexpr int mostRedirects = 16;
    static HttpClient session(userAgent());
    const auto refused = [](const QString& reason) { return Outcome{Outcome::Kind::refused, reason}; };
    auto url = webURL(trimmedOfSpaces(address));
    if (!url)
        co_return refused("Invalid webhook URL");

    // Built before the loop, from the first address: a redirect to another host changes neither
    // the form nor the timestamp.
    const HttpRequest content =
        contentFor(receiverAt(*url), event, event.date.value_or(QDateTime::currentDateTimeUtc()));
    for (int redirects = 0;; ++redirects) {
        // A copy, since sending moves the request away and a redirect needs the content again.
        HttpRequest request = content;
        request.url = *url;
        request.method = "POST";
        request.idleTimeout = 15;
        request.totalTimeout = 60;
        request.redirects = HttpRequest::Redirects::stop;
        // An idle connection may have died with the network.
        request.connection = HttpRequest::Connection::fresh;
        request.inspect = [](const HttpResponse&) { return HttpRequest::Flow::finish; };
        try {
            const HttpResponse response = co_await session.send(std::move(request));
            if (response.isSuccess())
                co_return Outcome{};
            const auto location = response.header("Location");
            // The limit is checked after the answer, so 16 redirects allow up to 17 posts. Any
            // other status, or a redirect without a target, ends here as refused.
            if (!keepsThePost(response.status) || !location || redirects == mostRedirects)
                co_return refused("The server answered HTTP " + QString::number(response.status));
            // The target may be relative, so it is resolved against the address just used, and
            // must again be a web URL.
            url = webURL(url->resolved(QUrl::fromEncoded(*location)).toString(QUrl::FullyEncoded));
            if (!url)
                co_return refused("The server answered HTTP " + QString::number(response.status));
        } catch (const TransportError& error) {
            // Only an acknowledged request may have reached the receiver, so a caller that tries
            // again after "unanswered" risks a duplicate.
            co_return Outcome{error.isRequestAcknowledged ? Outcome::Kind::unanswered : Outcome::Kind::refused,
                              error.errorDescription()};
        }
    }
}

Task<std::optional<QString>> send(Event event, QString address)
{
    const Outcome outcome = co_await post(std::move(event), std::move(address));
    co_return outcome.kind == Outcome::Kind::accepted ? std::nullopt : std::optional(outcome.reason);
}

} // namespace pelorin::Webhook
