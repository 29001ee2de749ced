/*
 * Converts a raw Wi-Fi link into optional display values and grades the signal by its distance
 * from the noise.
 */
#include "network-status/WiFiDetails.h"

namespace pelorin {

namespace {

template <typename T>
std::optional<T> unlessEmpty(T value)
{
    // A value equal to its type's default, such as 0 or an empty text, counts as absent.
    return value == T() ? std::nullopt : std::optional(value);
}

// The texts are in the order of the enumeration.
std::optional<QString> textOf(auto value, const QStringList& texts)
{
    // value() gives an empty text for an index outside the list, so an unknown case becomes
    // absent, as does an entry written as "".
    return unlessEmpty(texts.value(qsizetype(value)));
}

} // namespace

std::optional<int> WiFiDetails::signalToNoise() const
{
    // An rssi of -55 with a noise of -90 gives 35.
    return rssi && noise ? std::optional(*rssi - *noise) : std::nullopt;
}

WiFiDetails::SignalQuality WiFiDetails::signalQuality() const
{
    const auto ratio = signalToNoise();
    // Has to come before the comparisons: an empty optional compares below any number and would be
    // graded as poor.
    if (!ratio)
        return {};
    // So 40 is excellent, 25 to 39 good, 15 to 24 fair without a verdict, and 14 or less poor.
    if (ratio >= 25)
        return {ratio >= 40 ? "Excellent" : "Good", true};
    return ratio >= 15 ? SignalQuality{"Fair"} : SignalQuality{"Poor", false};
}

WiFiDetails wifiDetails(const WiFiLink& link)
{
    const auto channel = link.channelNumber();
    // The width is dropped when there is no channel, and the rate is kept only above zero.
    return {
        .channel = channel,
        .band = textOf(link.channelBand(), {"", "2.4 GHz", "5 GHz", "6 GHz"}),
        .width = channel ? textOf(link.channelWidth, {"", "20 MHz", "40 MHz", "80 MHz", "160 MHz"}) : std::nullopt,
        .noise = unlessEmpty(link.noiseMeasurement),
        .standard = textOf(link.activePHYMode, {"", "802.11a", "802.11b", "802.11g", "Wi-Fi 4 (802.11n)",
                                                "Wi-Fi 5 (802.11ac)", "Wi-Fi 6 (802.11ax)"}),
        .security = textOf(link.security, {"None (open)", "WEP", "WPA Personal", "WPA/WPA2 Personal", "WPA2 Personal",
                                           "WPA2/WPA3 Personal", "Dynamic WEP", "WPA Enterprise", "WPA/WPA2 Enterprise",
                                           "WPA2 Enterprise", "WPA2/WPA3 Enterprise", "WPA3 Personal",
                                           "WPA3 Enterprise", "WPA2/WPA3 Personal", "Enhanced Open", "Enhanced Open"}),
        .countryCode = unlessEmpty(link.countryCode),
        .rssi = unlessEmpty(link.rssiValue),
        .txRate = link.transmitRate > 0 ? std::optional(link.transmitRate) : std::nullopt,
    };
}

} // namespace pelorin
