/*
 * Asks five resolvers for the same record type and compares what they say. A check starts one
 * store task per resolver, which puts the slot back to loading, waits for the query and publishes
 * its answer in the resolver's place. Tasks of one check share a token, so a late answer to an
 * earlier check is dropped. The consensus, the summary and the disagreement flag are worked out
 * from the slots on each call. Values are sorted on arrival, which lets two answers be compared as
 * plain lists.
 */
#include "lookups/DNSPropagation.h"

#include "core/Dns.h"
#include "core/Endpoint.h"
#include "core/NetProbe.h"
#include "platform/WorkerPool.h"

namespace pelorin {

namespace {

using Answer = DNSPropagation::Answer;
using Kind = Answer::Kind;

Answer answerWith(QStringList values, std::optional<qint64> ttl = std::nullopt)
{
    // Resolvers may return the same records in a different order; without the sort they would seem
    // to disagree.
    values.sort();
    return {values.isEmpty() ? Kind::none : Kind::values, values, ttl};
}

// The strings are taken by value because a coroutine can outlive the caller's arguments.
Task<Answer> askPublicResolver(QString url, QString domain, QString type, RunToken token)
{
    try {
        QStringList values;
        std::optional<qint64> shortestTTL;
        for (const DnsRecord& record : (co_await askResolver(url, domain, type, 12, token)).records) {
            // An answer to an A query can also carry the CNAME records that led to the address;
            // they are not values of the type asked for.
            if (record.type != type)
                continue;
            values.append(record.data);
            // The first match is compared with itself, so TTLs of 300 and then 60 give 300 and
            // then 60.
            shortestTTL = std::min(record.ttl, shortestTTL.value_or(record.ttl));
        }
        co_return answerWith(values, shortestTTL);
    } catch (const Error&) {
        co_return {Kind::failed};
    }
}

Task<Answer> askSystemResolver(QString domain, QString type)
{
    if (type != "A" && type != "AAAA")
        co_return {Kind::addressesOnly};
    QStringList addresses = co_await WorkerPool::network().run([domain] { return NetProbe::resolveAddresses(domain); });
    addresses.removeIf([&](const QString& address) { return address.contains(':') != (type == "AAAA"); });
    co_return answerWith(addresses);
}

} // namespace

QString Answer::text(const QString& type) const
{
    switch (kind) {
    case Kind::loading: return "Asking…";
    case Kind::values: return values.join('\n');
    case Kind::none: return "No " + type + " record";
    case Kind::failed: return "Didn't answer";
    case Kind::addressesOnly: return "(addresses only)";
    }
    Q_UNREACHABLE();
}

std::array<DNSPropagation::Resolver, DNSPropagation::resolverCount> DNSPropagation::resolvers()
{
    return {{
        {"This Computer", "Your network's DNS"},
        {"Cloudflare", "1.1.1.1", "https://" + host(Endpoint::dnsCloudflare) + "/dns-query"},
        {"Google", "8.8.8.8", "https://" + host(Endpoint::dnsGoogle) + "/resolve"},
        {"NextDNS", "45.90.28.0", "https://" + host(Endpoint::dnsNextDNS) + "/dns-query"},
        {"AdGuard", "94.140.14.14", "https://" + host(Endpoint::dnsAdGuard) + "/resolve"},
    }};
}

void DNSPropagation::runCheck(const QString& domain, const QString& type)
{
    const RunToken token = m_check.start();
    for (size_t index = 0; const Resolver& resolver : resolvers()) {
        // The index follows the order of resolvers(), which ties each answer to its resolver. An
        // entry without a URL goes to the system's resolver.
        store(index++,
              resolver.url ? askPublicResolver(*resolver.url, domain, type, token) : askSystemResolver(domain, type),
              token);
    }
}

Task<> DNSPropagation::store(size_t index, Task<Answer> query, RunToken token)
{
    // A default answer is of kind loading, so the values of the last check vanish before the wait
    // begins.
    answers[index] = Answer{};
    const Answer answer = co_await query;
    // A newer check may have reset this slot during the wait, and its state must not be
    // overwritten.
    if (!token.isStale())
        answers[index] = answer;
}

int DNSPropagation::count(Kind kind) const
{
    return int(std::ranges::count(answers, kind, [](const auto& answer) { return answer.value().kind; }));
}

int DNSPropagation::countGiving(const QStringList& values) const
{
    // Empty lists never match. Otherwise resolvers that are loading, failed or have no record
    // would count as agreeing with each other.
    const auto gives = [&](const auto& answer) { return !values.isEmpty() && answer.value().values == values; };
    return int(std::ranges::count_if(answers, gives));
}

QStringList DNSPropagation::consensus() const
{
    const auto support = [this](const auto& answer) { return countGiving(answer.value().values); };
    // max_element returns the first of equal maxima, which gives the earlier resolver the tie. If
    // all lists are empty, each has support 0 and the result is empty.
    return std::ranges::max_element(answers, {}, support)->value().values;
}

QString DNSPropagation::summary(const QString& type) const
{
    if (count(Kind::loading) > 0)
        return QString("Asking %1 resolvers…").arg(resolverCount);
    const int agreeing = countGiving(consensus());
    // A failed resolver still counts as asked. For MX the system's resolver is taken off, leaving
    // 4; if three give the same values and one fails, the text is "3 of 4 agree".
    const int asked = resolverCount - count(Kind::addressesOnly);
    if (agreeing == 0)
        return "No resolver has a " + type + " record";
    return agreeing == asked ? "All resolvers agree" : QString("%1 of %2 agree").arg(agreeing).arg(asked);
}

bool DNSPropagation::hasDisagreement() const
{
    // Compares only resolvers that gave values, so a failed or empty answer is no disagreement.
    // With 3 alike and 1 different, 3 < 4 holds.
    return countGiving(consensus()) < count(Kind::values);
}

} // namespace pelorin
