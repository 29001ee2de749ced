/*
 * Looks up a domain's registration over RDAP and turns the JSON answer into rows. rdapLookup()
 * takes the last label, finds its registry through rdapBase(), and tries that server before the
 * redirector; the first JSON object received is passed to rdapRows(). Fields that are absent or of
 * another type read as empty, so a partial answer still gives the rows it can.
 */
#include "core/Rdap.h"

#include "core/Endpoint.h"
#include "core/Fetch.h"
#include "core/Json.h"
#include "core/Strings.h"

namespace pelorin {

namespace {

// Filled by the first successful fetch and kept while the process runs. A failure leaves it empty,
// so the next lookup tries again.
std::optional<QJsonObject> bootstrapCache;

// A missing value or one of another type gives an empty list, so that callers can loop without
// checking.
template <typename T>
QList<T> listOf(const QJsonValue& value)
{
    return jsonAs<QList<T>>(value).value_or(QList<T>());
}

bool hasRole(const QJsonObject& entity, const QString& role)
{
    return listOf<QString>(entity["roles"]).contains(role);
}

// A failed fetch, unreadable JSON and JSON that is not an object all come out as absent, which
// lets rdapLookup() move on to the next server.
Task<std::optional<QJsonObject>> fetchObject(QString url, QString accept, RunToken token)
{
    try {
        co_return jsonAs<QJsonObject>(parseJson(co_await fetchData(url, accept, 12, token)));
    } catch (const Error&) {
        co_return std::nullopt;
    }
}

void appendEntity(const QJsonObject& entity, QList<InfoRow>& rows)
{
    // The registrar role wins: an entity that is both registrar and registrant gives only the
    // registrar's rows.
    if (!hasRole(entity, "registrar")) {
        if (hasRole(entity, "registrant"))
            appendRow("Registrant", vcardValue(entity, "fn"), rows);
        return;
    }
    appendRow("Registrar", vcardValue(entity, "fn"), rows);
    // value(0) yields an empty object when there are no public IDs, and so an empty string.
    appendRow("Registrar IANA ID", listOf<QJsonObject>(entity["publicIds"]).value(0).value("identifier").toString(),
              rows);
    // The abuse contact is an entity nested inside the registrar's own.
    for (const QJsonObject& contact : listOf<QJsonObject>(entity["entities"])) {
        if (hasRole(contact, "abuse")) {
            appendRow("Registrar abuse email", vcardValue(contact, "email"), rows);
            appendRow("Registrar abuse phone", vcardValue(contact, "tel").remove("tel:"), rows);
        }
    }
}

} // namespace

Task<std::optional<QString>> rdapBase(QString label, RunToken token)
{
    if (!bootstrapCache) {
        const QString url = "https://" + host(Endpoint::rdapBootstrap) + "/rdap/dns.json";
        const auto bootstrap = co_await fetchObject(url, "application/json", token);
        if (!bootstrap)
            co_return std::nullopt;
        bootstrapCache = bootstrap;
    }
    // Each service is a pair of lists: the top-level domains at 0 and their base URLs at 1. A
    // service listing "com" and "net" thus answers for "COM" too, as case is ignored.
    for (const QJsonArray& service : listOf<QJsonArray>(bootstrapCache->value("services"))) {
        const auto urls = jsonAs<QStringList>(service.at(1));
        if (!urls || !listOf<QString>(service.at(0)).contains(label, Qt::CaseInsensitive))
            continue;
        if (urls->isEmpty())
            break;
        // HTTPS is preferred wherever it stands in the list; otherwise the first URL is used.
        const auto secure = std::ranges::find_if(*urls, [](const QString& url) { return url.startsWith("https://"); });
        co_return QString(secure != urls->end() ? *secure : urls->first());
    }
    co_return std::nullopt;
}

Task<std::optional<QList<InfoRow>>> rdapLookup(QString domain, RunToken token)
{
    QStringList bases;
    // Empty parts are skipped, so "example.com." with its final dot still gives "com". A domain
    // without labels goes straight to the redirector.
    if (const QStringList labels = domain.split('.', Qt::SkipEmptyParts); !labels.isEmpty()) {
        if (const auto base = co_await rdapBase(labels.last(), token))
            bases.append(base->endsWith('/') ? *base : *base + '/');
    }
    // Added last, as it is the fallback for a registry that is unknown or does not answer.
    bases.append("https://" + host(Endpoint::rdapRedirector) + '/');

    for (const QString& base : bases) {
        const QString url = base + "domain/" + percentEncoded(domain);
        if (const auto answer = co_await fetchObject(url, "application/rdap+json, application/json", token))
            co_return rdapRows(*answer);
    }
    co_return std::nullopt;
}

QList<InfoRow> rdapRows(const QJsonObject& domain)
{
    static const QHash<QString, QString> eventTitles{
        {"registration", "Created date"}, {"last changed", "Updated date"}, {"expiration", "Expiration date"}};

    QList<InfoRow> rows;
    appendRow("Domain", domain["ldhName"].toString().toLower(), rows);
    appendRow("Registry domain ID", domain["handle"].toString(), rows);
    for (const QJsonObject& event : listOf<QJsonObject>(domain["events"])) {
        // Events without a title in the table, such as a transfer, are left out.
        if (const QString title = eventTitles.value(event["eventAction"].toString()); !title.isEmpty())
            appendRow(title, event["eventDate"].toString(), rows);
    }
    appendRow("Domain status", listOf<QString>(domain["status"]).join('\n'), rows);
    for (const QJsonObject& entity : listOf<QJsonObject>(domain["entities"]))
        appendEntity(entity, rows);

    QStringList servers;
    for (const QJsonObject& server : listOf<QJsonObject>(domain["nameservers"])) {
        if (const auto name = jsonAs<QString>(server["ldhName"]))
            servers.append(name->toLower());
    }
    appendRow("Name servers", servers.join('\n'), rows);
    // A missing value gives no row, since it does not mean that the domain is unsigned.
    if (const auto isSigned = jsonAs<bool>(domain["secureDNS"]["delegationSigned"]))
        appendRow("DNSSEC", *isSigned ? "Signed" : "Unsigned", rows);
    appendRow("WHOIS server", domain["port43"].toString(), rows);
    return rows;
}

// A vCard entry in JSON is an array of name, parameters, type and value, hence the 0 and the 3. A
// value that is itself a list of strings is joined with spaces, and an entry with any other value
// is passed over for the next of that name.
QString vcardValue(const QJsonObject& entity, const QString& property)
{
    for (const QJsonArray& entry : listOf<QJsonArray>(entity["vcardArray"][1])) {
        if (entry.at(0) != property)
            continue;
        if (const auto text = jsonAs<QString>(entry.at(3)))
            return *text;
        if (const auto parts = jsonAs<QStringList>(entry.at(3)))
            return trimmedOfSpaces(parts->join(' '));
    }
    return {};
}

} // namespace pelorin
