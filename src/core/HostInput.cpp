#include "core/HostInput.h"

#include "core/Strings.h"

#include <QRegularExpression>
#include <QUrl>

namespace pelorin {

bool isIPAddress(const QString& text)
{
    static const QRegularExpression ipv4(R"(\A\.*\p{N}+(\.+\p{N}+){3}\.*\z)");
    static const QRegularExpression ipv6(R"(\A[0-9a-fA-F０-９ａ-ｆＡ-Ｆ:.]+\z)");
    const QString trimmed = trimmedOfSpaces(text);
    return (trimmed.contains(':') ? ipv6 : ipv4).match(trimmed).hasMatch();
}

QString normalizeDomain(const QString& text)
{
    QString name = text.trimmed().toLower();
    if (const qsizetype scheme = name.indexOf("://"); scheme >= 0)
        name.remove(0, scheme + 3);
    // Only the authority, which ends at the path, the query or the fragment, may hold a user name: an "@" after
    // it belongs to the path ("/@user").
    for (const char separator : {'/', '?', '#'})
        name = name.section(separator, 0, 0);
    name.remove(0, name.lastIndexOf('@') + 1);
    name = name.section(':', 0, 0);
    name.remove(' ');
    while (name.endsWith('.'))
        name.chop(1);

    // A line break would become a second line of a WHOIS query or an HTTP request.
    static const QRegularExpression control(R"([\p{Cc}\p{Zl}\p{Zp}])");
    if (name.contains(control))
        return {};
    if (const QByteArray ascii = QUrl::toAce(name); !ascii.isEmpty())
        name = QString::fromLatin1(ascii);
    return name.contains('.') ? name : QString();
}

} // namespace pelorin
