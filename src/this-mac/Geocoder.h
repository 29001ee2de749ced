#pragma once

#include "platform/Clock.h"
#include "platform/LocationManager.h"

#include <QHash>

#include <optional>

namespace pelorin {

struct Placemark {
    std::optional<QString> subThoroughfare, thoroughfare, locality, administrativeArea, postalCode, country;

    bool operator==(const Placemark&) const = default;
};

// Postal addresses from Nominatim, on its terms: at most one request a second, and none twice.
class Geocoder {
public:
    explicit Geocoder(Clock& clock) : m_clock(clock) {}
    static Geocoder& shared();

    // Absent when the lookup fails or finds nothing. The geocoder must outlive the token.
    Task<std::optional<Placemark>> reverseGeocodeLocation(Location, RunToken);

private:
    Clock& m_clock;
    double m_nextTurn = 0;
    QHash<QString, std::optional<Placemark>> m_answers;
};

} // namespace pelorin
