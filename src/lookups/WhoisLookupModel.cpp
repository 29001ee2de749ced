/*
 * Asks RDAP and WHOIS about the registered domain behind a name and merges both into one record.
 * Either source is enough; the lookup fails if neither answers, or if WHOIS alone answers and says
 * the name is free.
 */
#include "lookups/WhoisLookupModel.h"

#include "core/Rdap.h"
#include "core/Whois.h"
#include "domain/ApexDomain.h"
#include "lookups/DateText.h"

namespace pelorin {

namespace {

Task<Lookup<WhoisRecord>> askRegistries(QString domain, RunToken token)
{
    using Outcome = Lookup<WhoisRecord>;
    const QString apex = co_await apexDomain(domain, token);
    // The base model discards a stale outcome, so an empty one will do.
    if (token.isStale())
        co_return {};

    auto rdap = rdapLookup(apex, token);
    auto whois = whoisLookup(apex);
    WhoisRecord record;
    record.rows = co_await rdap;
    record.raw = co_await whois;
    if (record.raw)
        record.raw->replace("\r\n", "\n");

    if (record.rows) {
        for (InfoRow& row : *record.rows) {
            // Date rows are recognised by the end of their title.
            if (row.title.endsWith("date"))
                row.value = registryDateText(row.value);
        }
    } else if (!record.raw) {
        co_return Outcome::failed("No registry answered for " + apex + '.');
    } else if (whoisSaysAvailable(*record.raw)) {
        co_return Outcome::failed(apex + " doesn't appear to be registered.");
    }
    co_return Outcome::loaded(record);
}

} // namespace

void WhoisLookupModel::lookUp()
{
    startForDomain(askRegistries);
}

} // namespace pelorin
