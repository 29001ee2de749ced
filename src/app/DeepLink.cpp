#include "app/DeepLink.h"

#include <QRegularExpression>
#include <QUrl>

namespace pelorin {

// Not QUrl, which would decode the host and put it in lower case.
std::optional<Navigator::Request> parseDeepLink(const QString& link)
{
    static const QRegularExpression pattern(R"(\A(?i:pelorin)://([^/?#]*)[^?#]*(?:\?([^#]*))?)");
    const QRegularExpressionMatch match = pattern.match(link);
    const auto tool = macTool(match.captured(1));
    if (!tool)
        return std::nullopt;
    for (const QString& item : match.captured(2).split('&')) {
        if (item == "q")
            break;
        if (item.startsWith("q="))
            return Navigator::Request{*tool, QUrl::fromPercentEncoding(item.sliced(2).toUtf8())};
    }
    return Navigator::Request{*tool};
}

} // namespace pelorin
