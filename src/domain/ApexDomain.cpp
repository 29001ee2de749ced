/*
 * Finds the domain under which a host is registered by asking a public resolver for the SOA
 * record. A failed request and an answer without a usable zone both end in guessApex(), so a
 * network error never reaches the caller.
 */
#include "domain/ApexDomain.h"

#include "core/Dns.h"
#include "core/Endpoint.h"
#include "core/Fetch.h"
#include "core/Json.h"
#include "core/Strings.h"

namespace pelorin {

Task<QString> apexDomain(QString host, RunToken token)
{
    const QString resolver = pelorin::host(Endpoint::dnsGoogle);
    const QString url = "https://" + resolver + "/resolve?name=" + percentEncoded(host) + "&type=SOA";
    try {
        if (const auto zone =
                enclosingZone(parseJson(co_await fetchData(url, "application/dns-json", 12, token)), host))
            co_return QString(*zone);
    } catch (const Error&) {
        // The labels decide.
    }
    co_return guessApex(host);
}

std::optional<QString> enclosingZone(const QJsonValue& response, const QString& host)
{
    for (const char* section : {"Answer", "Authority"}) {
        for (const QJsonObject& entry : jsonAs<QList<QJsonObject>>(response[section]).value_or(QList<QJsonObject>())) {
            const DnsRecord record = DnsRecord::fromAnswer(entry);
            // The dot rules out a top-level zone such as "com", which would otherwise count as
            // enclosing every host below it.
            if (record.type == "SOA" && record.name.contains('.') && isWithin(host, record.name))
                return record.name;
        }
    }
    return std::nullopt;
}

QString guessApex(const QString& host)
{
    static const QStringList secondLevelLabels{"co", "com", "net", "org", "gov", "edu", "ac", "or", "go"};
    const QStringList labels = host.split('.', Qt::SkipEmptyParts);
    if (labels.size() < 3)
        return host;
    const bool isUnderSecondLevel = labels.last().size() == 2 && secondLevelLabels.contains(labels[labels.size() - 2]);
    return labels.last(isUnderSecondLevel ? 3 : 2).join('.');
}

bool isWithin(const QString& name, const QString& domain)
{
    // The added dot makes the match end at a label: "notexample.com" is not within "example.com".
    return name == domain || name.endsWith('.' + domain);
}

} // namespace pelorin
