#include "infra-monitor/MonitorConfig.h"

#include "core/Endpoint.h"
#include "core/Strings.h"

#include <QRegularExpression>

namespace pelorin {

QString MonitorConfig::displayName() const
{
    if (QString typed = trimmedOfSpaces(name); !typed.isEmpty())
        return typed;
    if (kind != MonitorKind::http)
        return target;
    const QUrl url(target);
    if (!url.isValid() || url.host().isEmpty())
        return target;
    const QString path = url.path(QUrl::FullyEncoded);
    return url.host(QUrl::FullyEncoded) + (path == "/" ? QString() : path);
}

bool MonitorConfig::isHTTPS() const
{
    const auto url = kind == MonitorKind::http ? normalizedURL(target) : std::nullopt;
    return url && url->scheme() == "https";
}

double MonitorConfig::boundedInterval() const
{
    // Zero and negative values become 1 second, and 365 days is the most.
    return double(std::clamp<qint64>(interval, 1, 365 * 86400));
}

double MonitorConfig::boundedTimeout() const
{
    return double(std::clamp<qint64>(timeout, 1, 3600));
}

std::optional<QUrl> webURL(const QString& text)
{
    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != "http" && url.scheme() != "https"))
        return std::nullopt;
    return url;
}

std::optional<QUrl> normalizedURL(const QString& target)
{
    return webURL(target.contains("://") ? target : "https://" + target);
}

std::optional<HostAndPort> parseHostPort(const QString& text)
{
    static const QRegularExpression bracketed(R"(\A\[([^\]]*)\]:(\+?[0-9]+)\z)");
    // The host can't contain a colon here, so "::1:80" without brackets is refused instead of
    // being split at a guess.
    static const QRegularExpression plain(R"(\A([^:]+):(\+?[0-9]+)\z)");
    const auto match = (text.startsWith('[') && text.contains(']') ? bracketed : plain).match(text);
    // toUShort() gives 0 when nothing matched and also for a number above 65535, so one test
    // refuses "host", "host:0" and "host:70000".
    const quint16 port = match.captured(2).toUShort();
    if (port == 0)
        return std::nullopt;
    return HostAndPort{match.captured(1), port};
}

MonitorConfig internetCheck(const QUuid& groupID, const std::optional<ConnectivityCheck>& check)
{
    MonitorConfig monitor{.groupID = groupID, .name = "Internet", .connectivity = true};
    if (!check) {
        monitor.target = "https://" + host(Endpoint::captivePortal) + "/library/test/success.html";
        monitor.keyword = "Success";
    } else {
        monitor.target = check->uri;
        monitor.keyword = check->response;
        // With no text to look for, the status alone has to tell success.
        if (check->response.isEmpty())
            monitor.expectedStatus = "204";
    }
    return monitor;
}

} // namespace pelorin
