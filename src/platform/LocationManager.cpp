/*
 * Gets locations from GeoClue over the system bus. start() creates a client, configures it,
 * listens and only then starts it; each update names a new location object, which read() fetches
 * for the delegate. The session holds the client's path and the run whose token tells the
 * coroutines, after each wait, whether they still matter.
 */
#include "platform/LocationManager.h"

#include "platform/Bundle.h"
#include "platform/Defaults.h"

#include <QDBusObjectPath>
#include <QDBusVariant>

namespace pelorin {

namespace {

constexpr uint streetAccuracy = 6;
// The desktop may put the question to the user first.
constexpr double secondsToDecide = 120;

// Set once a client has started and cleared when access is denied.
const Setting<bool> isAuthorized{"locationAuthorized"};

BusObject geoClue(const QString& path, const QString& interface)
{
    return {QDBusConnection::SystemBus, "org.freedesktop.GeoClue2", path, interface};
}

const BusObject manager = geoClue("/org/freedesktop/GeoClue2/Manager", "org.freedesktop.GeoClue2.Manager");
const QString clientInterface = "org.freedesktop.GeoClue2.Client";

// A missing value or one of another type gives an empty path, which start() takes as failure.
QString objectPath(const QVariant& value)
{
    return value.value<QDBusObjectPath>().path();
}

void deleteClient(const QString& client)
{
    if (!client.isEmpty())
        manager.call("DeleteClient", {QVariant::fromValue(QDBusObjectPath(client))});
}

// Calls are answered in order, so this need not be waited for.
void setProperty(const QString& client, const QString& name, const QVariant& value)
{
    geoClue(client, "org.freedesktop.DBus.Properties")
        .call("Set", {clientInterface, name, QVariant::fromValue(QDBusVariant(value))});
}

} // namespace

// The path is empty until CreateClient has answered; a client that arrives later than that is
// deleted by start() itself.
LocationManager::Session::~Session()
{
    deleteClient(client);
}

// Never says denied: after a refusal it is notDetermined again, and only the delegate hears of the
// denial.
AuthorizationStatus LocationManager::authorizationStatus()
{
    return isAuthorized.value() ? AuthorizationStatus::authorizedAlways : AuthorizationStatus::notDetermined;
}

void LocationManager::startUpdatingLocation()
{
    if (m_session)
        return;
    // Must exist before start() runs, which takes its token and later writes the client into it.
    m_session = std::make_unique<Session>();
    start(m_session->run.token());
}

Task<> LocationManager::start(RunToken token)
{
    const QDBusMessage created = co_await manager.call("CreateClient", {}, secondsToDecide);
    const QString path = isReply(created) ? objectPath(created.arguments().value(0)) : QString();
    // Comes before any use of m_session, which may by now be gone or belong to a newer run. No
    // session knows this client yet, so it is deleted here.
    if (token.isStale())
        co_return deleteClient(path);
    if (path.isEmpty())
        co_return fail(created);

    // From here on the session's destructor deletes the client, so the later exits need not.
    m_session->client = path;
    setProperty(path, "DesktopId", Bundle::identifier);
    setProperty(path, "RequestedAccuracyLevel", streetAccuracy);
    const BusObject client = geoClue(path, clientInterface);
    // Listens before Start, or the first update could be missed.
    client.listen(m_session.get(), "LocationUpdated",
                  [this, token](const QVariantList& oldAndNew) { read(objectPath(oldAndNew.value(1)), token); });
    const QDBusMessage started = co_await client.call("Start", {}, secondsToDecide);
    if (token.isStale())
        co_return;
    if (!isReply(started))
        co_return fail(started);
    // The delegate hears of the authorization only when it is new, and after the setting is
    // stored, so authorizationStatus() already agrees.
    if (!isAuthorized.value()) {
        isAuthorized.setValue(true);
        m_delegate.didChangeAuthorization(AuthorizationStatus::authorizedAlways);
    }
}

// Takes the path by value, because the caller's string is gone by the time the coroutine resumes.
// A fix without an accuracy reports 0.
Task<> LocationManager::read(QString path, RunToken token)
{
    const QVariantMap fix = co_await geoClue(path, "org.freedesktop.GeoClue2.Location").properties();
    // A location that has gone has been replaced by one that is announced next.
    if (!token.isStale() && fix.contains("Latitude") && fix.contains("Longitude"))
        m_delegate.didUpdateLocation(
            {fix["Latitude"].toDouble(), fix["Longitude"].toDouble(), fix["Accuracy"].toDouble()});
}

void LocationManager::fail(const QDBusMessage& error)
{
    stopUpdatingLocation();
    // Only a refusal clears the stored authorization; a missing service or bus leaves it. A reply
    // that merely lacked a path carries no error and ends in didFail().
    switch (QDBusError(error).type()) {
    case QDBusError::AccessDenied:
        isAuthorized.setValue(false);
        return m_delegate.didChangeAuthorization(AuthorizationStatus::denied);
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected: return m_delegate.didChangeAuthorization(AuthorizationStatus::restricted);
    default: return m_delegate.didFail();
    }
}

} // namespace pelorin
