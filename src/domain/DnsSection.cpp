/*
 * Fills the DNS and hosting parts of the report. The records of the domain itself come first, then
 * the apex fills gaps in SPF, CAA and MX, then the DMARC policy is read at the apex, and the first
 * IPv4 address leads to the hosting details. The token is checked after waiting and before fields
 * are written, because a newer run may have reset them by then.
 */
#include "core/Dns.h"
#include "core/IPDetails.h"
#include "domain/DomainReportModel.h"
#include "platform/Error.h"

namespace pelorin {

namespace {

// A lookup that fails leaves its part of the report empty.
template <typename Answer>
Task<Answer> orEmpty(Task<Answer> lookup)
{
    try {
        co_return co_await lookup;
    } catch (const Error&) {
        co_return {};
    }
}

QStringList values(const QList<DnsRecord>& records, const QString& type)
{
    QStringList result;
    for (const DnsRecord& record : records) {
        if (record.type == type)
            result.append(record.data);
    }
    return result;
}

// An answer can hold records of other types, such as the CNAME that led to the result, so it is
// filtered by the type asked for.
Task<QStringList> askFor(QString name, QString type, RunToken token)
{
    co_return values(co_await orEmpty(dohQuery(name, type, token)), type);
}

std::optional<QString> firstPolicy(const QStringList& texts, const QString& version)
{
    for (const QString& text : texts) {
        if (text.startsWith(version, Qt::CaseInsensitive))
            return text;
    }
    return std::nullopt;
}

QString placeText(const IPDetails& details)
{
    QStringList parts{details.city.value_or(""), details.regionName.value_or(""), details.country.value_or("")};
    parts.removeAll(QString());
    // A city-state can give the same name as city, region and country; it is then written once.
    parts.removeDuplicates();
    return parts.join(", ");
}

} // namespace

Task<> DomainReportModel::runDNS(RunToken token)
{
    const QList<DnsRecord> records = (co_await orEmpty(lookupAll(domain, token))).records;
    if (token.isStale())
        co_return;
    a = values(records, "A");
    aaaa = values(records, "AAAA");
    mx = values(records, "MX");
    ns = values(records, "NS");
    caa = values(records, "CAA");
    QStringList latestFirst = values(records, "TXT");
    // With several SPF records in the list, the one listed last is taken.
    std::ranges::reverse(latestFirst);
    spf = firstPolicy(latestFirst, "v=spf1");

    if (apex.value() != domain.value())
        co_await completeFromApex(token);
    if (token.isStale())
        co_return;

    // Needs the apex, which runSections() sets before it starts this section. The policy is read
    // there even when the report is on a subdomain.
    const QStringList policies = co_await askFor("_dmarc." + apex.value(), "TXT", token);
    if (token.isStale())
        co_return;
    dmarc = firstPolicy(policies, "v=dmarc1");
    // Set before the hosting lookup, so the score, which does not use hosting, need not wait for
    // it.
    dnsDone = true;

    co_await runHosting(token);
}

Task<> DomainReportModel::completeFromApex(RunToken token)
{
    if (!spf.value()) {
        const QStringList texts = co_await askFor(apex, "TXT", token);
        if (token.isStale())
            co_return;
        spf = firstPolicy(texts, "v=spf1");
    }
    for (const auto& [field, type] : {std::pair{&caa, "CAA"}, std::pair{&mx, "MX"}}) {
        // What the domain publishes itself is kept; the apex is asked only for an empty list.
        if (!field->value().isEmpty())
            continue;
        const QStringList inherited = co_await askFor(apex, type, token);
        if (token.isStale())
            co_return;
        *field = inherited;
    }
}

Task<> DomainReportModel::runHosting(RunToken token)
{
    if (!a.value().isEmpty()) {
        hostIP = a.value().first();
        try {
            const IPDetails details = co_await fetchIPDetails(hostIP, token);
            if (token.isStale())
                co_return;
            hostISP = details.isp;
            hostASN = details.as;
            hostLocation = placeText(details);
        } catch (const Error&) {
            // The address stands alone.
        }
    }
    // Also reached without an address or after a failed lookup, so hosting always finishes unless
    // the run is stale.
    if (!token.isStale())
        hostingDone = true;
}

} // namespace pelorin
