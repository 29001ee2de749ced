#pragma once

#include "platform/Bus.h"
#include "platform/Run.h"

namespace pelorin {

struct Location {
    double latitude = 0;
    double longitude = 0;
    // In metres.
    double horizontalAccuracy = 0;

    bool operator==(const Location&) const = default;
};

// `restricted` is a machine without a location service.
enum class AuthorizationStatus { notDetermined, restricted, denied, authorizedAlways };

// The machine's location, from GeoClue. GeoClue cannot be asked for permission without being asked for the location,
// and does not announce a change of mind. So a grant is remembered in the settings, and a refusal is only reported.
class LocationManager {
public:
    struct Delegate {
        std::function<void(AuthorizationStatus)> didChangeAuthorization;
        std::function<void(Location)> didUpdateLocation;
        std::function<void()> didFail;
    };

    explicit LocationManager(Delegate delegate) : m_delegate(std::move(delegate)) {}

    static AuthorizationStatus authorizationStatus();

    // Reports the authorisation first, when that is new. Does nothing while updates are under way.
    void startUpdatingLocation();
    void stopUpdatingLocation() { m_session.reset(); }

private:
    // One client of GeoClue, which stops locating when it is deleted.
    struct Session : QObject {
        ~Session() override;

        QString client;
        Run run;
    };

    Task<> start(RunToken);
    Task<> read(QString path, RunToken);
    void fail(const QDBusMessage& error);

    Delegate m_delegate;
    std::unique_ptr<Session> m_session;
};

} // namespace pelorin
