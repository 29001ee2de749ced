/*
 * Looks up where an IP address is and who provides it, and puts the answer into words.
 * fetchIPDetails builds the request and hands the body to fromJson, which is strict about types
 * but lets any field be missing. The text methods therefore skip what is absent. A successful
 * lookup of the machine's own address also leaves its raw body in the app group's defaults.
 */
#include "core/IPDetails.h"

#include "core/Endpoint.h"
#include "core/Fetch.h"
#include "core/Json.h"
#include "core/SharedSuite.h"
#include "core/Strings.h"

namespace pelorin {

IPDetails IPDetails::fromJson(const QByteArray& data)
{
    // Throws for malformed JSON and also for an array at the top level.
    const auto object = decode<QJsonObject>(parseJson(data));
    // A missing key or null gives an empty optional, but a value of another type throws, so one
    // wrong field rejects the whole answer.
    const auto text = [&](const char* key) { return decodeIfPresent<QString>(object[key]); };
    const auto number = [&](const char* key) { return decodeIfPresent<double>(object[key]); };
    const auto truth = [&](const char* key) { return decodeIfPresent<bool>(object[key]); };
    return {
        .status = text("status"),
        .message = text("message"),
        .query = text("query"),
        .continent = text("continent"),
        .country = text("country"),
        .countryCode = text("countryCode"),
        .regionName = text("regionName"),
        .city = text("city"),
        .district = text("district"),
        .zip = text("zip"),
        .lat = number("lat"),
        .lon = number("lon"),
        .timezone = text("timezone"),
        .currency = text("currency"),
        .isp = text("isp"),
        .org = text("org"),
        .as = text("as"),
        .asname = text("asname"),
        .reverse = text("reverse"),
        .mobile = truth("mobile"),
        .proxy = truth("proxy"),
        .hosting = truth("hosting"),
    };
}

IPDetails IPDetails::demo()
{
    return {
        .status = "success",
        .query = "104.28.211.7",
        .country = "United States",
        .countryCode = "US",
        .regionName = "California",
        .city = "San Francisco",
        .lat = 37.7749,
        .lon = -122.4194,
        .timezone = "America/Los_Angeles",
        .isp = "Cloudflare WARP",
        .org = "Cloudflare, Inc.",
        .as = "AS13335 Cloudflare, Inc.",
        .proxy = true,
    };
}

QString flagEmoji(const QString& countryCode)
{
    // The distance from "A" (65) to the regional indicator A (127462). "FR" becomes 70 + 127397 =
    // 127467 and 82 + 127397 = 127479, a pair that fonts draw as one flag.
    constexpr char32_t letterToRegionalIndicator = 127397;
    // Counted in code points after upper-casing, so "fr" and "FR" give the same flag.
    const QList<uint> letters = countryCode.toUpper().toUcs4();
    if (letters.size() != 2)
        return globeEmoji;
    QString flag;
    for (const char32_t letter : letters) {
        // A code point near the top of Unicode would pass its end once shifted, and is left out.
        if (const char32_t indicator = letter + letterToRegionalIndicator; indicator <= QChar::LastValidCodePoint)
            flag += QString::fromUcs4(&indicator, 1);
    }
    return flag;
}

QString IPDetails::flag() const
{
    // A missing code becomes empty text, which gives the globe.
    return flagEmoji(countryCode.value_or(""));
}

QString IPDetails::place() const
{
    return joinPresent({city, country}, ", ");
}

std::optional<QString> IPDetails::coordinateText() const
{
    // One coordinate alone names no place, so both are needed.
    if (!lat || !lon)
        return std::nullopt;
    return fixed(*lat, 4) + ", " + fixed(*lon, 4);
}

QStringList IPDetails::summaryLines() const
{
    QStringList lines;
    const auto add = [&](const char* label, const std::optional<QString>& value) {
        if (value)
            lines.append(label + *value);
    };
    add("IP: ", query);
    // place() returns empty text rather than an empty optional, which add would turn into a bare
    // label.
    if (!place().isEmpty())
        add("Location: ", place());
    add("Coordinates: ", coordinateText());
    // The organisation stands in only when the provider is absent, not when it is empty text.
    add("Provider: ", isp ? isp : org);
    add("Network: ", as);
    // An absent value does not equal true, so no line claims anything about it.
    if (proxy == true)
        lines.append("VPN / Proxy: yes");
    return lines;
}

QString IPDetails::summaryText() const
{
    return summaryLines().join('\n');
}

Task<IPDetails> fetchIPDetails(std::optional<QString> address, RunToken token)
{
    if (!address && isDemoMode())
        co_return IPDetails::demo();

    QString url = "http://" + host(Endpoint::geolocation) + "/json";
    // An address that is present but empty asks the same URL as no address, yet skips both the
    // demo answer and the storing below.
    if (address && !address->isEmpty())
        url += '/' + percentEncoded(*address);
    url += "?fields=status,message,continent,country,countryCode,regionName,city,district,zip,lat,lon,timezone,"
           "currency,isp,org,as,asname,reverse,mobile,proxy,hosting,query";

    const QByteArray body = co_await fetchData(url, "application/json", 12, token);
    IPDetails details = IPDetails::fromJson(body);
    // A failure keeps the last good answer in place. The body is stored as received, so fromJson
    // can read it again.
    if (!address && details.status == "success")
        appGroupDefaults().setData("last_ip_details", body);
    co_return details;
}

} // namespace pelorin
