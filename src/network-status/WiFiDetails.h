#pragma once

#include "platform/WiFiLink.h"

namespace pelorin {

struct WiFiDetails {
    struct SignalQuality {
        QString label;
        // Absent for a fair signal, and when there is no telling.
        std::optional<bool> good;
    };

    std::optional<int> channel;
    std::optional<QString> band, width;
    // In dBm, as is rssi.
    std::optional<int> noise;
    std::optional<QString> standard, security, countryCode;
    std::optional<int> rssi;
    // In Mbit/s.
    std::optional<double> txRate;

    std::optional<int> signalToNoise() const;
    SignalQuality signalQuality() const;
    bool operator==(const WiFiDetails&) const = default;
};

WiFiDetails wifiDetails(const WiFiLink&);

} // namespace pelorin
