/*
 * Turns test records and address details into short texts for people. The functions work
 * independently and keep nothing between calls but constant tables, so they can be called in any
 * order. Speeds come in as bits per second, and where there is too little to go on the result is
 * an empty optional rather than a guess. Two functions judge the figures: one holds a single
 * record against fixed thresholds, the other holds the newest record against those before it.
 */
#include "diagnostics/SpeedTexts.h"

#include "core/Strings.h"
#include "diagnostics/SpeedTestModel.h"

#include <QRegularExpression>

namespace pelorin {

// The match is exact and case-sensitive: "SIN" gives Singapore, "sin" gives nothing.
std::optional<QString> dataCenterCity(const QString& code)
{
    static const QHash<QString, QString> cities{
        {"BKK", "Bangkok"},
        {"SIN", "Singapore"},
        {"HKG", "Hong Kong"},
        {"NRT", "Tokyo"},
        {"KIX", "Osaka"},
        {"ICN", "Seoul"},
        {"TPE", "Taipei"},
        {"KUL", "Kuala Lumpur"},
        {"CGK", "Jakarta"},
        {"MNL", "Manila"},
        {"SGN", "Ho Chi Minh City"},
        {"HAN", "Hanoi"},
        {"RGN", "Yangon"},
        {"BOM", "Mumbai"},
        {"DEL", "New Delhi"},
        {"MAA", "Chennai"},
        {"BLR", "Bengaluru"},
        {"SYD", "Sydney"},
        {"MEL", "Melbourne"},
        {"BNE", "Brisbane"},
        {"PER", "Perth"},
        {"AKL", "Auckland"},
        {"DXB", "Dubai"},
        {"DOH", "Doha"},
        {"TLV", "Tel Aviv"},
        {"IST", "Istanbul"},
        {"JNB", "Johannesburg"},
        {"CPT", "Cape Town"},
        {"LHR", "London"},
        {"MAN", "Manchester"},
        {"DUB", "Dublin"},
        {"AMS", "Amsterdam"},
        {"FRA", "Frankfurt"},
        {"CDG", "Paris"},
        {"MAD", "Madrid"},
        {"BCN", "Barcelona"},
        {"MXP", "Milan"},
        {"FCO", "Rome"},
        {"ZRH", "Zurich"},
        {"VIE", "Vienna"},
        {"ARN", "Stockholm"},
        {"CPH", "Copenhagen"},
        {"OSL", "Oslo"},
        {"HEL", "Helsinki"},
        {"WAW", "Warsaw"},
        {"PRG", "Prague"},
        {"IAD", "Ashburn"},
        {"EWR", "Newark"},
        {"JFK", "New York"},
        {"BOS", "Boston"},
        {"ORD", "Chicago"},
        {"ATL", "Atlanta"},
        {"MIA", "Miami"},
        {"DFW", "Dallas"},
        {"IAH", "Houston"},
        {"DEN", "Denver"},
        {"PHX", "Phoenix"},
        {"LAX", "Los Angeles"},
        {"SJC", "San Jose"},
        {"SFO", "San Francisco"},
        {"SEA", "Seattle"},
        {"YYZ", "Toronto"},
        {"YVR", "Vancouver"},
        {"YUL", "Montréal"},
        {"GRU", "São Paulo"},
        {"GIG", "Rio de Janeiro"},
        {"EZE", "Buenos Aires"},
        {"SCL", "Santiago"},
        {"BOG", "Bogotá"},
        {"LIM", "Lima"},
        {"MEX", "Mexico City"},
    };
    // The check comes first because indexing a const hash with an unknown code yields a default
    // string, which would pass for a found city.
    return cities.contains(code) ? std::optional(cities[code]) : std::nullopt;
}

QString cleanProviderName(QString name)
{
    // The first match wins and only one form is removed, so a longer form must stand before a
    // shorter one that it ends with. With " Limited" ahead, "Acme Company Limited" would keep its
    // "Company". The leading space leaves a name like "OMAG" whole.
    static const QStringList suffixes{" Public Company Limited",
                                      " Company Limited",
                                      " Co., Ltd.",
                                      " Co., Ltd",
                                      " Co.,Ltd.",
                                      " Co. Ltd.",
                                      " Pte. Ltd.",
                                      " Pte Ltd",
                                      " Sdn Bhd",
                                      " Limited",
                                      " Ltd.",
                                      " Ltd",
                                      " Inc.",
                                      " Inc",
                                      " LLC",
                                      " GmbH",
                                      " Corporation",
                                      " Corp.",
                                      " S.A.",
                                      " B.V.",
                                      " AG",
                                      " PLC",
                                      " plc"};
    static const QRegularExpression punctuationAtTheEnds(R"(\A[ ,.]+|[ ,.]+\z)");
    const auto suffix = std::ranges::find_if(suffixes, [&](const QString& form) { return name.endsWith(form); });
    if (suffix != suffixes.end())
        name.chop(suffix->size());
    // Cutting the form can leave its separator behind: "Acme, Inc." becomes "Acme," and only here
    // "Acme". The pattern is anchored to both ends, so punctuation inside a name stays.
    return name.remove(punctuationAtTheEnds);
}

std::optional<QString> providerFlag(const IPDetails& details)
{
    return details.flag() == globeEmoji ? std::nullopt : std::optional(details.flag());
}

QString providerPlace(const IPDetails& details)
{
    // The city is tested first because two empty optionals compare equal, and the next line would
    // then dereference nothing.
    const bool isCityState = details.city && details.city == details.country;
    return isCityState ? *details.city : details.place();
}

QString ConnectionUse::help() const
{
    return passes ? "This connection handles " + title.toLower() + " well" : "May struggle with " + title.toLower();
}

QList<ConnectionUse> connectionUses(const SpeedHistory::Record& result)
{
    const double down = result.down / 1e6;
    const double up = result.up / 1e6;
    // An unmeasured latency counts as 999 ms, which fails both latency limits below, so it can't
    // earn a pass.
    const double latency = result.latency.value_or(999);
    // With 30 Mbps down, 10 up, 60 ms latency and 5 ms jitter, streaming and calls pass, gaming
    // fails on latency and large uploads on the upload speed. Jitter must be present before it is
    // dereferenced, so a record without it fails gaming.
    return {
        {"4K streaming", "tv", down >= 25},
        {"Video calls", "video", down >= 4 && up >= 3 && latency < 150},
        {"Online gaming", "gamecontroller", result.jitter && latency < 50 && *result.jitter < 15 && down >= 5},
        {"Large uploads", "icloud.and.arrow.up", up >= 50},
    };
}

std::optional<QString> trendText(const QList<SpeedHistory::Record>& records)
{
    // At least two earlier tests are needed to speak of a usual speed.
    if (records.size() < 3)
        return std::nullopt;
    QList<double> earlier;
    // Records run from oldest to newest. The newest is left out so that it doesn't shift the
    // median it is compared with.
    for (const SpeedHistory::Record& record : records.first(records.size() - 1))
        earlier.append(record.down);
    const double median = upperMedian(earlier);
    // A median of zero can't be divided by, and would say nothing about a usual speed.
    if (median <= 0)
        return std::nullopt;
    const double ratio = records.last().down / median;
    // Both limits count as usual. With a median of 100 Mbps, 70 to 130 is usual, while 60 gives a
    // ratio of 0.6 and reads "40% slower".
    if (ratio >= 0.7 && ratio <= 1.3)
        return "Latest download is about usual (" + mbpsText(median) + " Mbps typical).";
    return "Latest download is " + QString::number(rounded(std::abs(ratio - 1) * 100)) +
           (ratio < 1 ? "% slower" : "% faster") + " than usual (" + mbpsText(median) + " Mbps).";
}

} // namespace pelorin
