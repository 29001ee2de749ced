/*
 * Looks up where an IP address or domain is located and words the details as rows. The query is
 * trimmed and sorted into empty, address or domain before anything is asked. The locate task then
 * maps the service's reply or an error to an outcome, which the base model publishes unless a
 * newer lookup has begun. The row functions and the monitor target work from the loaded details.
 */
#include "lookups/IPLookupModel.h"

#include "core/Strings.h"
#include "platform/Error.h"

namespace pelorin {

namespace {

// The typed text is passed along only for the error message; the address is what gets looked up.
// No address stands for the machine's own.
Task<Lookup<IPDetails>> locate(QString typed, std::optional<QString> address, RunToken token)
{
    using Outcome = Lookup<IPDetails>;
    try {
        const IPDetails details = co_await fetchIPDetails(address, token);
        // The service reports a refusal inside a normal reply, so the status has to be checked as
        // well as the exception.
        if (details.status != "fail")
            co_return Outcome::loaded(details);
        if (details.message == "private range")
            co_return Outcome::failed("That's a private (LAN) address, so it has no public location.");
        co_return Outcome::failed("No information for “" + typed + "”.");
    } catch (const Error&) {
        co_return Outcome::failed("Couldn't reach the lookup service. Check your connection.");
    }
}

} // namespace

void IPLookupModel::lookUp()
{
    const QString typed = trimmedOfSpaces(query);
    // Three cases: left unset for an empty query, set to an address or domain, or set but empty
    // when normalizeDomain finds no domain. The last is refused without a request.
    std::optional<QString> address;
    if (!typed.isEmpty())
        address = isIPAddress(typed) ? typed : normalizeDomain(typed);
    if (address && address->isEmpty())
        state = Outcome::failed("Enter a valid IP address or domain name.");
    else
        start(std::bind_front(locate, typed, address));
}

QString IPLookupModel::monitorTarget() const
{
    const QString typed = trimmedOfSpaces(query);
    const std::optional<IPDetails> details = state.value().result;
    if (!details)
        return {};
    // For a typed address the one in the reply is preferred, with the typed text as a fallback. A
    // name is kept as a name.
    return isIPAddress(typed) ? details->query.value_or(typed) : typed;
}

QList<InfoRow> locationRows(const IPDetails& details)
{
    return infoRows({
        {"Country", details.country},
        {"Region", details.regionName},
        {"City", details.city},
        {"District", details.district},
        {"Postal code", details.zip},
        {"Continent", details.continent},
        {"Coordinates", details.coordinateText()},
        {"Timezone", details.timezone},
        {"Currency", details.currency},
    });
}

QList<InfoRow> networkRows(const IPDetails& details)
{
    return infoRows({
        {"ISP", details.isp},
        {"Organization", details.org},
        {"AS", details.as},
        {"AS name", details.asname},
        {"Reverse DNS", details.reverse},
    });
}

QList<InfoRow> connectionRows(const IPDetails& details)
{
    // An unknown flag is not equal to true and so reads "No"; these rows are shown in any case.
    const auto answer = [](std::optional<bool> flag) { return flag == true ? "Yes" : "No"; };
    return {
        {"VPN / Proxy", answer(details.proxy)},
        {"Hosting", answer(details.hosting)},
        {"Mobile", answer(details.mobile)},
    };
}

} // namespace pelorin
