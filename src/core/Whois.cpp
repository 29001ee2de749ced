#include "core/Whois.h"

#include "core/Endpoint.h"
#include "core/HostInput.h"
#include "core/NetError.h"
#include "core/Strings.h"
#include "core/TcpRequest.h"

namespace pelorin {

namespace {

Task<std::optional<QString>> ask(QString server, QString query)
{
    try {
        co_return co_await tcpRequest(server, 43, query + "\r\n", 10, 262144);
    } catch (const NetError&) {
        co_return std::nullopt;
    }
}

// The values of the lines that begin with one of the labels, in their order.
QStringList fieldValues(const QString& answer, const QStringList& labels)
{
    QStringList values;
    for (const QString& line : nonEmptyLines(answer)) {
        const QString field = trimmedOfSpaces(line);
        if (const qsizetype colon = field.indexOf(':'); colon > 0 && labels.contains(field.first(colon).toLower()))
            values.append(trimmedOfSpaces(field.sliced(colon + 1)));
    }
    return values;
}

} // namespace

Task<std::optional<QString>> whoisLookup(QString domain)
{
    constexpr qsizetype longestRefusal = 200;
    const QString legacyRegistry = host(Endpoint::whoisLegacyRegistry);

    const auto referral = co_await ask(host(Endpoint::whoisIANA), domain);
    const QString registry = whoisReferral(referral.value_or("")).value_or(legacyRegistry);
    const bool wantsExactMatch = registry == legacyRegistry || registry == host(Endpoint::whoisRegistry);
    const auto answer = co_await ask(registry, wantsExactMatch ? '=' + domain : domain);
    if (!answer)
        co_return std::nullopt;

    const auto registrar = registrarWhoisServer(*answer);
    if (registrar && registrar->compare(registry, Qt::CaseInsensitive) != 0) {
        if (const auto detail = co_await ask(*registrar, domain); detail && detail->size() > longestRefusal)
            co_return trimWhoisBoilerplate(*detail);
    }
    co_return trimWhoisBoilerplate(*answer);
}

std::optional<QString> whoisReferral(const QString& answer)
{
    for (const QString& server : fieldValues(answer, {"refer", "whois"})) {
        if (!server.isEmpty())
            return server;
    }
    return std::nullopt;
}

std::optional<QString> registrarWhoisServer(const QString& answer)
{
    const QString server = normalizeDomain(fieldValues(answer, {"registrar whois server"}).value(0));
    return server.isEmpty() ? std::nullopt : std::optional(server);
}

QString trimWhoisBoilerplate(const QString& answer)
{
    qsizetype end = answer.size();
    for (const char* marker : {">>> Last update of", "For more information on Whois status codes",
                               "NOTICE: The expiration date", "TERMS OF USE:"}) {
        if (const qsizetype start = answer.indexOf(marker); start >= 0)
            end = std::min(end, start);
    }
    return answer.first(end).trimmed();
}

bool whoisSaysAvailable(const QString& answer)
{
    constexpr std::array phrases{"no match for",     "not found",    "no data found",
                                 "no entries found", "status: free", "status: available"};
    return std::ranges::any_of(phrases,
                               [&](const char* phrase) { return answer.contains(phrase, Qt::CaseInsensitive); });
}

} // namespace pelorin
