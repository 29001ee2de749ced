#pragma once

#include "platform/Netlink.h"

namespace pelorin {

// A Wi-Fi interface and its association. Zero and "unknown" mean that nobody tells.
struct WiFiLink {
    enum class Band { unknown, ghz2, ghz5, ghz6 };
    enum class Width { unknown, mhz20, mhz40, mhz80, mhz160 };
    enum class Mode { unknown, a, b, g, n, ac, ax, be };
    enum class Security {
        none,
        wep,
        wpaPersonal,
        wpaPersonalMixed,
        wpa2Personal,
        personal,
        dynamicWEP,
        wpaEnterprise,
        wpaEnterpriseMixed,
        wpa2Enterprise,
        enterprise,
        wpa3Personal,
        wpa3Enterprise,
        wpa3Transition,
        owe,
        oweTransition,
        unknown,
    };

    QString interfaceName;
    QString ssid;
    // In megahertz.
    int frequency = 0;
    Width channelWidth = Width::unknown;
    Mode activePHYMode = Mode::unknown;
    Security security = Security::unknown;
    QString countryCode;
    // In dBm.
    int rssiValue = 0;
    int noiseMeasurement = 0;
    // In Mbit/s.
    double transmitRate = 0;

    // Asks nl80211, which may wait for the radio: for worker threads. Absent for an interface that is not Wi-Fi.
    static std::optional<WiFiLink> read(const QString& interfaceName);
    // Takes what one answer of nl80211 says about the interface, its station, a channel or the region.
    void take(const Netlink::Attributes&);

    Band channelBand() const;
    std::optional<int> channelNumber() const;
};

} // namespace pelorin
