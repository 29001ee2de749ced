/*
 * Fills the registration part from RDAP, and asks WHOIS only when RDAP gives no rows, then just to
 * learn whether the domain is free.
 */
#include "core/Rdap.h"
#include "core/Whois.h"
#include "domain/DomainReportModel.h"
#include "domain/RegistryDate.h"

namespace pelorin {

Task<> DomainReportModel::runRegistration(RunToken token)
{
    const auto rows = co_await rdapLookup(apex, token);
    if (token.isStale())
        co_return;

    if (rows) {
        QHash<QString, std::optional<QString>> values;
        for (const InfoRow& row : *rows)
            values[row.title] = row.value;
        registration = rows;
        // The titles must match those of the RDAP rows exactly; a missing row yields an empty
        // optional. An expiry date that cannot be parsed leaves expiresInDays empty.
        registrar = values["Registrar"];
        created = values["Created date"];
        expires = values["Expiration date"];
        dnssec = values["DNSSEC"] == "Signed";
        if (const auto date = parseRegistryDate(expires.value().value_or("")))
            expiresInDays = wholeDaysBetween(m_clock.now(), *date);
    } else {
        const auto record = co_await whoisLookup(apex);
        if (token.isStale())
            co_return;
        unregistered = record && whoisSaysAvailable(*record);
    }
    registrationDone = true;
}

} // namespace pelorin
