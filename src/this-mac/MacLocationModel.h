#pragma once

#include "core/InfoRow.h"
#include "this-mac/Geocoder.h"

#include <QProperty>
#include <QUrl>

namespace pelorin {

// Takes one location fix at a time and names its address.
class MacLocationModel {
public:
    // The callback runs when access has just been granted.
    MacLocationModel(Clock&, Geocoder&, std::function<void()> onAuthorized);

    void request();

    QProperty<AuthorizationStatus> status{LocationManager::authorizationStatus()};
    QProperty<std::optional<Location>> location;
    QProperty<std::optional<Placemark>> placemark;
    QProperty<std::optional<QString>> error;
    QProperty<bool> isLoading;

private:
    void startFix();
    void endFix();
    void didChangeAuthorization(AuthorizationStatus);
    Task<> didUpdateLocation(Location);
    void didFail();

    Clock& m_clock;
    Geocoder& m_geocoder;
    std::function<void()> m_onAuthorized;
    LocationManager manager;
    Run currentAttempt;
    Run m_lookup;
};

QList<InfoRow> locationRows(const Location&, const std::optional<Placemark>&);
QString coordinatesText(const Location&);

} // namespace pelorin
