/*
 * Turns coordinates into a postal address over HTTPS, with requests spaced out in time and answers
 * remembered by URL. Requests wait their turn on the clock, and the answer's JSON becomes a
 * Placemark.
 */
#include "this-mac/Geocoder.h"

#include "core/Endpoint.h"
#include "core/Fetch.h"
#include "core/Json.h"
#include "core/Strings.h"

namespace pelorin {

namespace {

std::optional<Placemark> placemark(const QJsonValue& answer)
{
    const auto address = jsonAs<QJsonObject>(answer["address"]);
    if (!address)
        return std::nullopt;
    // The first key with a text wins, so the order matters: a place with both a city and a village
    // is named by its city.
    const auto firstOf = [&](std::initializer_list<const char*> keys) -> std::optional<QString> {
        for (const char* key : keys) {
            if (const auto text = jsonAs<QString>(address->value(key)))
                return text;
        }
        return std::nullopt;
    };
    return Placemark{
        .subThoroughfare = firstOf({"house_number"}),
        .thoroughfare = firstOf({"road", "pedestrian", "square"}),
        .locality = firstOf({"city", "town", "village", "hamlet", "municipality"}),
        .administrativeArea = firstOf({"state", "province", "region"}),
        .postalCode = firstOf({"postcode"}),
        .country = firstOf({"country"}),
    };
}

} // namespace

Geocoder& Geocoder::shared()
{
    static Geocoder geocoder(Clock::system());
    return geocoder;
}

Task<std::optional<Placemark>> Geocoder::reverseGeocodeLocation(Location location, RunToken token)
{
    const QString url = QString("https://%1/reverse?format=jsonv2&accept-language=en&lat=%2&lon=%3")
                            .arg(host(Endpoint::geocoder), fixed(location.latitude, 5), fixed(location.longitude, 5));
    if (m_answers.contains(url))
        co_return m_answers.value(url);

    // The turn is taken before the wait, so calls that overlap line up: after a pause, three at
    // uptime 10 wait 0, 1 and 2 seconds and leave the next turn at 13.
    const double wait = std::max(m_nextTurn - m_clock.uptime(), 0.0);
    m_nextTurn = m_clock.uptime() + wait + 1;
    if (wait > 0 && !co_await m_clock.sleep(wait, token))
        co_return std::nullopt;
    try {
        auto found = placemark(parseJson(co_await fetchData(url, "application/json", 12, token)));
        // An answer without an address is remembered too; a failed request is not and may be tried
        // again.
        if (!token.isStale())
            m_answers.insert(url, found);
        co_return found;
    } catch (const Error&) {
        co_return std::nullopt;
    }
}

} // namespace pelorin
