/*
 * Asks the platform's location service for a fix, gives up after a time-out and looks up the
 * address of what it got. Outside demo mode, a request either starts an attempt at once or,
 * without permission, only wakes the manager, whose authorization callback then starts it. An
 * attempt ends through endFix, whether by a fix, a failure, a refusal or the time-out. Two runs
 * keep late events out: one for the time-out and one for the address lookup.
 */
#include "this-mac/MacLocationModel.h"

#include "core/SharedSuite.h"
#include "core/Strings.h"
#include "platform/DesktopApplications.h"

namespace pelorin {

namespace {

constexpr double secondsForFix = 15;
// In San Francisco, where the sample public address is placed too, with the accuracy of a Wi-Fi fix.
constexpr Location demoLocation{37.7793, -122.4193, 35};

// Where the desktop lets the user switch location services on and allow a program; empty where it has no such place.
QString locationSettingsName()
{
    const auto settings = DesktopApplications::find(DesktopTarget::locationSettings);
    return settings ? settings->name : QString();
}

QString accessOffText()
{
    const QString settings = locationSettingsName();
    if (settings.isEmpty())
        return "Location access is off for Pelorin. GeoClue allows it only through the desktop's location agent, or "
               "to the programs that /etc/geoclue/geoclue.conf allows.";
    return "Location access is off for Pelorin. Turn on Location Services in " + settings + " and allow Pelorin there.";
}

QString timeOutText()
{
    const QString settings = locationSettingsName();
    if (settings.isEmpty())
        return "Couldn't get a location fix. Make sure Wi-Fi is on and GeoClue has a source of locations enabled in "
               "/etc/geoclue/geoclue.conf.";
    return "Couldn't get a location fix. Make sure Wi-Fi is on and Location Services are allowed for Pelorin in " +
           settings + '.';
}

} // namespace

// The manager's callbacks hold this, so the model must stay where it was made.
MacLocationModel::MacLocationModel(Clock& clock, Geocoder& geocoder, std::function<void()> onAuthorized)
    : m_clock(clock),
      m_geocoder(geocoder),
      m_onAuthorized(std::move(onAuthorized)),
      manager({.didChangeAuthorization = [this](AuthorizationStatus value) { didChangeAuthorization(value); },
               .didUpdateLocation = [this](Location fix) { didUpdateLocation(fix); },
               .didFail = [this] { didFail(); }})
{
}

void MacLocationModel::request()
{
    error = std::nullopt;
    if (isDemoMode())
        location = demoLocation;
    else if (LocationManager::authorizationStatus() == AuthorizationStatus::authorizedAlways)
        startFix();
    else // The time-out starts with the permission, which the user may take a while to give.
        manager.startUpdatingLocation();
}

void MacLocationModel::startFix()
{
    // A request and the authorization callback can both lead here, and the second call must not
    // restart the time-out. isLoading stays false while permission is pending, or this test would
    // refuse the first attempt.
    if (isLoading)
        return;
    isLoading = true;
    error = std::nullopt;
    manager.startUpdatingLocation();
    // The token ties the time-out to this attempt, and endFix stops that run. A location from an
    // earlier fix stays, and no time-out error is shown over it.
    m_clock.after(secondsForFix, currentAttempt.start(), [this] {
        endFix();
        if (!location.value())
            error = timeOutText();
    });
}

void MacLocationModel::endFix()
{
    manager.stopUpdatingLocation();
    currentAttempt.stop();
    isLoading = false;
}

void MacLocationModel::didChangeAuthorization(AuthorizationStatus value)
{
    status = value;
    if (value == AuthorizationStatus::authorizedAlways) {
        m_onAuthorized();
        return startFix();
    }
    endFix();
    error = value == AuthorizationStatus::restricted
                ? "Location isn't available: GeoClue, the location service, isn't running on this computer."
                : accessOffText();
}

Task<> MacLocationModel::didUpdateLocation(Location fix)
{
    endFix();
    // The fix is published before the lookup, which may have to wait its turn. A newer fix starts
    // the run again, and the address of the older one is then dropped instead of being paired with
    // the wrong place.
    location = fix;
    const RunToken token = m_lookup.start();
    const auto address = co_await m_geocoder.reverseGeocodeLocation(fix, token);
    if (!token.isStale())
        placemark = address;
}

void MacLocationModel::didFail()
{
    endFix();
    error =
        "Couldn't get a location fix. Make sure Wi-Fi is on: GeoClue locates this computer by the networks around it.";
}

QList<InfoRow> locationRows(const Location& location, const std::optional<Placemark>& placemark)
{
    // Without a placemark all its fields are absent, and only the fix itself gives rows.
    const Placemark address = placemark.value_or(Placemark());
    // The accuracy is cut before it is formatted, since fixed would round: 35.9 metres reads ±35
    // m.
    return infoRows({
        {"Latitude", fixed(location.latitude, 5)},
        {"Longitude", fixed(location.longitude, 5)},
        {"Accuracy", "±" + fixed(std::trunc(location.horizontalAccuracy), 0) + " m"},
        {"Address", joinPresent({address.subThoroughfare, address.thoroughfare}, " ")},
        {"City", address.locality},
        {"Region", address.administrativeArea},
        {"Postal code", address.postalCode},
        {"Country", address.country},
    });
}

QString coordinatesText(const Location& location)
{
    return fixed(location.latitude, 5) + ", " + fixed(location.longitude, 5);
}

} // namespace pelorin
