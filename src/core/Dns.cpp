/*
 * Looks up DNS records over HTTPS and makes their texts fit to show. Each lookup goes through
 * askWithFallback(), which tries a second resolver when the first fails; askResolver() fetches and
 * parses, and DnsRecord::fromAnswer() escapes and shortens each answer. The three lookups at the
 * end differ on failure: dohQuery() passes it on, lookupAll() throws only if every query failed,
 * and firstIPv4() returns nothing.
 */
#include "core/Dns.h"

#include "core/Endpoint.h"
#include "core/Fetch.h"
#include "core/Json.h"
#include "core/OutsideText.h"
#include "core/Strings.h"

#include <QSet>

namespace pelorin {

namespace {

QString withoutRootDot(QString name)
{
    if (name.endsWith('.'))
        name.chop(1);
    return name;
}

// The text escaped, and cut off after longestDnsText characters with a note of how many more there were.
QString shownText(const QString& text, qsizetype* leftOut = nullptr)
{
    if (text.size() <= longestDnsText)
        return escapedText(text, Backslashes::kept);
    QStringView kept = QStringView(text).first(longestDnsText);
    // A cut between the halves of a surrogate pair would leave a broken character, so the first
    // half goes too. The count left out is taken after this, and before escaping changes the
    // length.
    if (kept.back().isHighSurrogate())
        kept.chop(1);
    if (leftOut)
        *leftOut = text.size() - kept.size();
    return escapedText(kept, Backslashes::kept) + "… (" + groupedNumber(text.size() - kept.size()) +
           " more characters)";
}

Task<DnsAnswer> askWithFallback(QString name, QString type, RunToken token)
{
    try {
        // Each resolver gets the full timeout, so a lookup where both time out takes twice as
        // long.
        co_return co_await askResolver("https://" + host(Endpoint::dnsGoogle) + "/resolve", name, type, 12, token);
    } catch (const Error&) {
        // The fallback's own failure is the one that is reported.
    }
    co_return co_await askResolver("https://" + host(Endpoint::dnsCloudflare) + "/dns-query", name, type, 12, token);
}

} // namespace

DnsRecord DnsRecord::fromAnswer(const QJsonObject& answer)
{
    const QString type = dnsTypeName(answer["type"].toInteger());
    QString data = answer["data"].toString();
    if (type == "TXT")
        data.remove("\" \"").remove('"');
    DnsRecord record{
        .type = type, .name = shownText(withoutRootDot(answer["name"].toString())), .ttl = answer["TTL"].toInteger()};
    record.data = shownText(withoutRootDot(data), &record.leftOutCharacters);
    return record;
}

QString dnsTypeName(qint64 number)
{
    static const QHash<qint64, QString> names{{1, "A"},    {2, "NS"},    {5, "CNAME"}, {6, "SOA"},  {15, "MX"},
                                              {16, "TXT"}, {28, "AAAA"}, {33, "SRV"},  {257, "CAA"}};
    // A number outside the table, such as 64, reads "TYPE64".
    return names.value(number, "TYPE" + QString::number(number));
}

DnsAnswer parseDoHAnswers(const QJsonValue& response)
{
    const QList<QJsonObject> answers = jsonAs<QList<QJsonObject>>(response["Answer"]).value_or(QList<QJsonObject>());
    // Never below zero, so that first() is asked for no more answers than there are. A response
    // without an "Answer" gives an empty result.
    DnsAnswer kept{.leftOut = std::max(answers.size() - mostDnsRecords, qsizetype(0))};
    for (const QJsonObject& answer : answers.first(answers.size() - kept.leftOut))
        kept.records.append(DnsRecord::fromAnswer(answer));
    return kept;
}

Task<DnsAnswer> askResolver(QString resolver, QString name, QString type, double timeout, RunToken token)
{
    // Encoded, so that an "&" in the name cannot start another parameter.
    const QString url = resolver + "?name=" + percentEncoded(name) + "&type=" + percentEncoded(type);
    co_return parseDoHAnswers(parseJson(co_await fetchData(url, "application/dns-json", timeout, token)));
}

Task<QList<DnsRecord>> dohQuery(QString name, QString type, RunToken token)
{
    QList<DnsRecord> records = (co_await askWithFallback(name, type, token)).records;
    // A question for A can also bring the CNAME records that led to the address, which are dropped
    // here.
    records.removeIf([&](const DnsRecord& record) { return type != "ANY" && record.type != type; });
    co_return records;
}

Task<DnsAnswer> lookupAll(QString name, RunToken token)
{
    std::vector<Task<DnsAnswer>> queries;
    for (const char* type : {"A", "AAAA", "CNAME", "MX", "NS", "TXT", "SOA", "CAA"})
        queries.push_back(askWithFallback(name, type, token));

    DnsAnswer all;
    QSet<QString> seen;
    size_t failures = 0;
    // Awaited in the order of the list, so the records are grouped the same way whichever query
    // finishes first.
    for (auto& query : queries) {
        try {
            const DnsAnswer answer = co_await query;
            all.leftOut += answer.leftOut;
            for (const DnsRecord& record : answer.records) {
                // The TTL is left out of the key, so a CNAME that comes with both the A and the
                // AAAA answers counts once, even if its TTL differs.
                const QString key = record.type + '|' + record.name + '|' + record.data;
                if (seen.contains(key))
                    continue;
                // Records beyond the limit are remembered too, so that a repeated one is not
                // counted twice as left out.
                seen.insert(key);
                if (all.records.size() < mostDnsRecords)
                    all.records.append(record);
                else
                    ++all.leftOut;
            }
        } catch (const Error&) {
            ++failures;
        }
    }
    // With some answers at hand, the failure of the other queries is not reported.
    if (failures == queries.size())
        throw NetError::connection("Could not reach a DNS resolver");
    co_return all;
}

Task<std::optional<QString>> firstIPv4(QString host, RunToken token)
{
    try {
        const QList<DnsRecord> records = (co_await askWithFallback(host, "A", token)).records;
        if (const auto address = std::ranges::find(records, "A", &DnsRecord::type); address != records.end())
            co_return QString(address->data);
        if (const auto alias = std::ranges::find(records, "CNAME", &DnsRecord::type); alias != records.end())
            co_return QString("→ " + alias->data);
    } catch (const Error&) {
        // An unreachable resolver reads as a name without an address.
    }
    co_return std::nullopt;
}

} // namespace pelorin
