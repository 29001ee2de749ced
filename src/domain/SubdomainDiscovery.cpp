/*
 * Collects subdomains from several public sources at once and looks up addresses for a limited
 * number of them, while another search finds domains on the same address. Results go out through
 * the send callback as they arrive, so their order across sources is not fixed. A source that
 * fails counts as one without names.
 */
#include "domain/SubdomainDiscovery.h"

#include "core/Dns.h"
#include "core/Endpoint.h"
#include "core/Fetch.h"
#include "core/Json.h"
#include "core/Strings.h"
#include "domain/SubdomainNames.h"
#include "platform/WorkerPool.h"

namespace pelorin {

namespace {

struct SubdomainSource {
    QString label;
    QString url;
    QStringList (*parse)(const QString& body, const QString& domain);
};

// Gives a parser of JSON the signature of a parser of plain text, so both fit the function pointer
// in SubdomainSource.
template <auto parse>
QStringList fromJson(const QString& body, const QString& domain)
{
    return parse(parseJson(body.toUtf8()), domain);
}

std::array<SubdomainSource, subdomainSourceCount> sources(const QString& domain)
{
    const QString name = percentEncoded(domain);
    // The list must have as many entries as subdomainSourceCount: the array would fill a missing
    // one with a null parser. In the crt.sh query, "%25" is an escaped percent sign, the wildcard
    // for any subdomain.
    return {{
        {"Certificate Transparency (Cert Spotter)",
         "https://" + host(Endpoint::certSpotter) + "/v1/issuances?domain=" + name +
             "&include_subdomains=true&expand=dns_names",
         fromJson<parseIssuanceNames>},
        {"Passive DNS (HackerTarget)", "https://" + host(Endpoint::hackerTarget) + "/hostsearch/?q=" + name,
         parseHostSearch},
        {"Certificate Transparency (crt.sh)", "https://" + host(Endpoint::crtSh) + "/?q=%25." + name + "&output=json",
         fromJson<parseLogEntryNames>},
    }};
}

Task<QStringList> fetchSourceNames(SubdomainSource source, QString domain, RunToken token)
{
    try {
        const QString body = co_await fetchText(source.url, 14, token);
        QStringList names = co_await WorkerPool::shared().run([=] { return source.parse(body, domain); });
        names.removeAll(domain);
        co_return names;
    } catch (const Error&) {
        co_return {};
    }
}

Task<> resolveName(QString name, SendSubdomainUpdate send, RunToken token)
{
    const auto address = co_await firstIPv4(name, token);
    // Sent without an address too, so the receiver learns that the lookup has ended.
    send({SubdomainUpdate::Resolved{name, address}});
}

Task<> runSource(SubdomainSource source, QString domain, std::shared_ptr<int> resolutionsStarted,
                 SendSubdomainUpdate send, RunToken token)
{
    const QStringList names = co_await fetchSourceNames(source, domain, token);
    if (token.isStale())
        co_return;
    // The names go out before their lookups begin, so a Resolved from this source follows its
    // Found. SourceDone means that the list is in, not that its names are resolved.
    send({SubdomainUpdate::Found{names, source.label}});
    send({SubdomainUpdate::SourceDone{}});

    std::vector<Task<>> resolutions;
    // The sources share one allowance: with a limit of 10, a source that starts 7 lookups leaves 3
    // for the next. No wait lies between reading the count and raising it, and the count must not
    // pass the limit, as mid() takes a length of -1 to mean all names.
    for (const QString& name : names.mid(0, maxSubdomainResolutions - *resolutionsStarted))
        resolutions.push_back(resolveName(name, send, token));
    *resolutionsStarted += int(resolutions.size());
    for (Task<>& resolution : resolutions)
        co_await resolution;
}

} // namespace

Task<> discoverSubdomains(QString domain, SendSubdomainUpdate send, RunToken token)
{
    const auto resolutionsStarted = std::make_shared<int>(0);
    std::vector<Task<>> searches;
    // The list is a temporary that is gone after the loop, so runSource() takes its source by
    // value.
    for (const SubdomainSource& source : sources(domain))
        searches.push_back(runSource(source, domain, resolutionsStarted, send, token));
    searches.push_back(findSameIPDomains(domain, send, token));
    for (Task<>& search : searches)
        co_await search;
}

Task<> findSameIPDomains(QString domain, SendSubdomainUpdate send, RunToken token)
{
    const auto address = co_await firstIPv4(domain, token);
    // An alias comes back as an arrow and its target, which is no address to search by.
    if (!address || address->startsWith("→"))
        co_return;
    try {
        const QString url =
            "https://" + host(Endpoint::hackerTarget) + "/reverseiplookup/?q=" + percentEncoded(*address);
        const QString body = co_await fetchText(url, 10, token);
        const QStringList names = co_await WorkerPool::shared().run([=] { return parseSameIPDomains(body, domain); });
        send({SubdomainUpdate::SameIP{names}});
    } catch (const Error&) {
        // The report goes without the neighbours.
    }
}

} // namespace pelorin
