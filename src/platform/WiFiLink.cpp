/*
 * Fills a WiFiLink by asking the kernel's nl80211 family over generic netlink. read() finds the
 * family's number and then sends four requests in turn; take() copies from each answer whichever
 * attributes it holds, so one function serves them all. The interface comes first, since its
 * answer decides whether there is a link to report and sets the mode that the station's rates may
 * then raise. Band and channel number are worked out from the frequency alone.
 */
#include "platform/WiFiLink.h"

#include <linux/genetlink.h>
#include <linux/nl80211.h>
#include <net/if.h>

namespace pelorin {

using namespace Netlink;

namespace {

// Two blocks of 80 MHz count as 160. A code not listed here, such as the one for 320 MHz, gives
// unknown.
WiFiLink::Width width(quint32 code)
{
    using enum WiFiLink::Width;
    switch (code) {
    case NL80211_CHAN_WIDTH_20_NOHT:
    case NL80211_CHAN_WIDTH_20: return mhz20;
    case NL80211_CHAN_WIDTH_40: return mhz40;
    case NL80211_CHAN_WIDTH_80: return mhz80;
    case NL80211_CHAN_WIDTH_80P80:
    case NL80211_CHAN_WIDTH_160: return mhz160;
    default: return unknown;
    }
}

// Some drivers give a bare rate whatever the standard, so a rate without a modulation scheme says nothing.
WiFiLink::Mode modeOfRate(const Attributes& rate)
{
    using enum WiFiLink::Mode;
    // Tested from the newest standard down, so the newest index present wins.
    if (rate.contains(NL80211_RATE_INFO_EHT_MCS))
        return be;
    if (rate.contains(NL80211_RATE_INFO_HE_MCS))
        return ax;
    if (rate.contains(NL80211_RATE_INFO_VHT_MCS))
        return ac;
    return rate.contains(NL80211_RATE_INFO_MCS) ? n : unknown;
}

// The kernel numbers its generic netlink families at run time, so the number is asked for by name.
// It stays 0 when no message arrives, and read() then gives up.
quint16 wirelessFamily()
{
    const QByteArray payload = bytesOf(genlmsghdr{.cmd = CTRL_CMD_GETFAMILY, .version = 1}) +
                               attribute(CTRL_ATTR_FAMILY_NAME, bytesOf(NL80211_GENL_NAME));
    quint16 family = 0;
    ask({NETLINK_GENERIC, GENL_ID_CTRL, Request::Scope::one, payload}, [&](QByteArrayView message) {
        family = Attributes::after<genlmsghdr>(message).value<quint16>(CTRL_ATTR_FAMILY_ID);
    });
    return family;
}

} // namespace

std::optional<WiFiLink> WiFiLink::read(const QString& interfaceName)
{
    const quint16 family = wirelessFamily();
    const QByteArray interface =
        attribute(NL80211_ATTR_IFINDEX, bytesOf(if_nametoindex(qUtf8Printable(interfaceName))));
    WiFiLink link{.interfaceName = interfaceName};
    const auto get = [&](quint8 command, Request::Scope scope) {
        return ask({NETLINK_GENERIC, family, scope, bytesOf(genlmsghdr{.cmd = command}) + interface},
                   [&](QByteArrayView message) { link.take(Attributes::after<genlmsghdr>(message)); });
    };
    // Without a family nothing is sent. The three requests after this may fail without spoiling
    // the result: their fields keep the defaults.
    if (family == 0 || !get(NL80211_CMD_GET_INTERFACE, Request::Scope::one))
        return std::nullopt;
    get(NL80211_CMD_GET_STATION, Request::Scope::all);
    get(NL80211_CMD_GET_SURVEY, Request::Scope::all);
    get(NL80211_CMD_GET_REG, Request::Scope::one);
    return link;
}

void WiFiLink::take(const Attributes& answer)
{
    if (answer.contains(NL80211_ATTR_WIPHY_FREQ)) {
        ssid = answer.text(NL80211_ATTR_SSID);
        frequency = answer.value<int>(NL80211_ATTR_WIPHY_FREQ);
    }
    if (answer.contains(NL80211_ATTR_CHANNEL_WIDTH)) {
        const auto code = answer.value<quint32>(NL80211_ATTR_CHANNEL_WIDTH);
        channelWidth = width(code);
        // A 20 MHz channel without HT means an older standard, and the band picks which.
        // channelBand() reads the frequency, so that has to be stored first.
        if (code == NL80211_CHAN_WIDTH_20_NOHT)
            activePHYMode = channelBand() == Band::ghz2 ? Mode::g : Mode::a;
    }
    if (answer.contains(NL80211_ATTR_STA_INFO)) {
        const Attributes station = answer.nested(NL80211_ATTR_STA_INFO);
        const Attributes sending = station.nested(NL80211_STA_INFO_TX_BITRATE);
        rssiValue = station.value<qint8>(NL80211_STA_INFO_SIGNAL);
        // The kernel counts in units of 100 kbit/s: 8667 becomes 866.7.
        transmitRate = sending.value<quint32>(NL80211_RATE_INFO_BITRATE32) / 10.0;
        // Works because Mode is declared from old to new: n for sending and ac for receiving give
        // ac. A rate that says nothing is unknown, the smallest, and leaves the earlier mode
        // standing.
        activePHYMode =
            std::max({activePHYMode, modeOfRate(sending), modeOfRate(station.nested(NL80211_STA_INFO_RX_BITRATE))});
    }
    // The survey brings an answer for each channel, and the noise is taken from one marked as in
    // use.
    if (const Attributes channel = answer.nested(NL80211_ATTR_SURVEY_INFO);
        channel.contains(NL80211_SURVEY_INFO_IN_USE))
        noiseMeasurement = channel.value<qint8>(NL80211_SURVEY_INFO_NOISE);
    // "00" and "99" stand for no country.
    if (const QString region = answer.text(NL80211_ATTR_REG_ALPHA2); !region.isEmpty() && region[0].isLetter())
        countryCode = region;
}

// The 6 GHz band starts at 5925, so 5920 still counts as 5 GHz. A frequency of 0 ends as unknown.
WiFiLink::Band WiFiLink::channelBand() const
{
    if (frequency >= 2412 && frequency <= 2484)
        return Band::ghz2;
    if (frequency >= 4910 && frequency < 5925)
        return Band::ghz5;
    return frequency >= 5925 && frequency <= 7125 ? Band::ghz6 : Band::unknown;
}

std::optional<int> WiFiLink::channelNumber() const
{
    switch (channelBand()) {
    // Channels lie 5 MHz apart: 2437 gives (2437 - 2407) / 5 = 6. Channel 14 is off that grid.
    case Band::ghz2: return frequency == 2484 ? 14 : (frequency - 2407) / 5;
    // 5180 gives 36. Below 5000 the count starts from 4000, so 4920 gives 184.
    case Band::ghz5: return (frequency - (frequency < 5000 ? 4000 : 5000)) / 5;
    // 5955 gives 1. Channel 2 at 5935 lies below the base, where the formula would give -3.
    case Band::ghz6: return frequency == 5935 ? 2 : (frequency - 5950) / 5;
    case Band::unknown: break;
    }
    return std::nullopt;
}

} // namespace pelorin
