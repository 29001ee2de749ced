/*
 * Looks up the DNS records of a domain and turns the answer, an empty answer or an error into the
 * outcome the base model publishes.
 */
#include "lookups/DNSLookupModel.h"

#include "platform/Error.h"

namespace pelorin {

namespace {

using Outcome = DNSLookupModel::Outcome;

Task<Outcome> askForRecords(QString domain, RunToken token)
{
    try {
        DnsAnswer answer = co_await lookupAll(domain, token);
        // A reply without records counts as a failure, so a loaded answer has at least one.
        co_return answer.records.isEmpty() ? Outcome::failed(domain + " has no public DNS records.")
                                           : Outcome::loaded(std::move(answer));
    } catch (const Error&) {
        co_return Outcome::failed("Couldn't reach a DNS resolver.");
    }
}

} // namespace

void DNSLookupModel::lookUp()
{
    startForDomain(askForRecords);
}

} // namespace pelorin
