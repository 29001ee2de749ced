/*
 * Builds a snapshot of NetworkManager's devices and VPN profiles from calls on the system bus.
 * read() asks for the manager's own properties first and answers an empty State when there are
 * none. It then reads the active connections, because both the devices and the VPN list are
 * matched against them, and last the saved profiles. Those come from a cache that outlives the
 * call and is emptied by bus signals.
 */
#include "platform/NetworkManager.h"

#include "platform/Bus.h"

#include <QCoreApplication>
#include <QDBusArgument>

namespace pelorin::NetworkManager {

namespace {

const QString service = "org.freedesktop.NetworkManager";
const QString root = "/org/freedesktop/NetworkManager";

constexpr uint wifiDevice = 2;
constexpr uint modemDevice = 8;
constexpr uint activated = 2;

// The interface is a suffix of the service name: ".Device" becomes
// "org.freedesktop.NetworkManager.Device", and none at all means the manager's own interface.
BusObject object(const QString& path, const QString& interface = {})
{
    return {QDBusConnection::SystemBus, service, path, service + interface};
}

// A property that is missing or of another type gives an empty path, so callers need no check of
// their own.
QString pathIn(const QVariant& value)
{
    return value.value<QDBusObjectPath>().path();
}

QList<QDBusObjectPath> pathsIn(const QVariant& value)
{
    return qdbus_cast<QList<QDBusObjectPath>>(value);
}

Task<WiFiLink> readWiFi(QString device, QString interfaceName)
{
    const QVariantMap radio = co_await object(device, ".Device.Wireless").properties();
    WiFiLink link{.interfaceName = interfaceName, .transmitRate = radio["Bitrate"].toUInt() / 1000.0};
    const QString accessPointPath = pathIn(radio["ActiveAccessPoint"]);
    // NetworkManager writes "/" for no object, so a path of one character or none means that no
    // access point is in use.
    if (accessPointPath.size() <= 1)
        co_return link;
    const QVariantMap point = co_await object(accessPointPath, ".AccessPoint").properties();
    link.ssid = QString::fromUtf8(point["Ssid"].toByteArray());
    link.frequency = point["Frequency"].toInt();
    // The access point can vanish between the two calls. Its flags would then all read as 0, which
    // security() takes for an open network.
    if (!point.isEmpty())
        link.security = security(point["Flags"].toUInt(), point["WpaFlags"].toUInt(), point["RsnFlags"].toUInt());
    co_return link;
}

// The "connection" group of every saved profile. A laptop has dozens, so each is read again only after a change.
Task<QList<QVariantMap>> readProfiles()
{
    // Keyed by the profile's object path. Entries of deleted profiles may linger, but do no harm:
    // only paths that ListConnections has just named are looked up.
    static QHash<QString, QVariantMap> known;
    [[maybe_unused]] static const bool isListening = [] {
        const auto forget = [](const QVariantList&) { known.clear(); };
        const BusObject bus{QDBusConnection::SystemBus, "org.freedesktop.DBus", {}, "org.freedesktop.DBus"};
        object({}, ".Settings.Connection").listen(QCoreApplication::instance(), "Updated", forget);
        // A restarted service can give a known path to another profile, so a change of its owner
        // empties the cache as well.
        bus.listen(QCoreApplication::instance(), "NameOwnerChanged", [](const QVariantList& change) {
            if (change.value(0) == service)
                known.clear();
        });
        return true;
    }();

    const QDBusMessage list = co_await object(root + "/Settings", ".Settings").call("ListConnections");
    QList<QVariantMap> profiles;
    for (const QDBusObjectPath& profile : isReply(list) ? pathsIn(list.arguments().value(0)) : pathsIn({})) {
        if (!known.contains(profile.path())) {
            const QDBusMessage reply = co_await object(profile.path(), ".Settings.Connection").call("GetSettings");
            // A profile that can't be read is left out and not cached, so the next call asks for
            // it again.
            if (!isReply(reply))
                continue;
            known[profile.path()] = qdbus_cast<QMap<QString, QVariantMap>>(reply.arguments().value(0))["connection"];
        }
        // Nothing is awaited between finding or storing the entry and this line, so a signal can't
        // clear it in between.
        profiles.append(known[profile.path()]);
    }
    co_return profiles;
}

} // namespace

Task<State> read()
{
    const QVariantMap manager = co_await object(root).properties();
    State state;
    if (manager.isEmpty())
        co_return state;

    // Name and type by the active connection's object path, which is how a device refers to it.
    QHash<QString, std::pair<QString, QString>> connections;
    QStringList activeProfiles;
    for (const QDBusObjectPath& path : pathsIn(manager["ActiveConnections"])) {
        const QVariantMap connection = co_await object(path.path(), ".Connection.Active").properties();
        const QString type = connection["Vpn"].toBool() ? "vpn" : connection["Type"].toString();
        connections[path.path()] = {connection["Id"].toString(), type};
        // A VPN that is still connecting is therefore listed as inactive.
        if (connection["State"].toUInt() == activated)
            activeProfiles.append(connection["Uuid"].toString());
    }
    for (const QDBusObjectPath& path : pathsIn(manager["Devices"])) {
        const QVariantMap properties = co_await object(path.path(), ".Device").properties();
        // A modem is controlled through one interface and carries packets on another.
        const QString carrier = properties["IpInterface"].toString();
        const uint type = properties["DeviceType"].toUInt();
        const QString name = type == modemDevice && !carrier.isEmpty() ? carrier : properties["Interface"].toString();
        const auto [connectionName, connectionType] = connections.value(pathIn(properties["ActiveConnection"]));
        Device device{connectionName, connectionType, type == modemDevice};
        if (type == wifiDevice)
            device.wifi = co_await readWiFi(path.path(), name);
        // This overwrites, while the copy for the carrier below only fills a gap. A device's own
        // entry thus wins over such a copy, whichever of the two comes first.
        state.devices[name] = device;
        // PPPoE over a cable carries its packets on a link of its own.
        if (!carrier.isEmpty() && !state.devices.contains(carrier))
            state.devices[carrier] = device;
    }
    for (const QVariantMap& profile : co_await readProfiles()) {
        const QString uuid = profile["uuid"].toString();
        const bool isWireGuard = profile["type"] == "wireguard";
        if (isWireGuard || profile["type"] == "vpn") {
            state.vpns.append({uuid, profile["id"].toString(), isWireGuard ? profile["interface-name"].toString() : "",
                               activeProfiles.contains(uuid)});
        }
    }
    co_return state;
}

// An access point can offer several methods at once, so the order of the tests decides: RSN before
// WPA, and within RSN the newest first. With rsnFlags 0x500, both sae and psk are set, which gives
// wpa3Transition; 0x100 in both rsnFlags and wpaFlags gives wpaPersonalMixed.
WiFiLink::Security security(uint flags, uint wpaFlags, uint rsnFlags)
{
    using enum WiFiLink::Security;
    enum : uint {
        privacy = 0x1,
        psk = 0x100,
        eap = 0x200,
        sae = 0x400,
        open = 0x800,
        openMixed = 0x1000,
        suiteB = 0x2000
    };
    if (rsnFlags & suiteB)
        return wpa3Enterprise;
    if (rsnFlags & sae)
        return rsnFlags & psk ? wpa3Transition : wpa3Personal;
    if (rsnFlags & eap)
        return wpaFlags & eap ? wpaEnterpriseMixed : wpa2Enterprise;
    if (rsnFlags & psk)
        return wpaFlags & psk ? wpaPersonalMixed : wpa2Personal;
    if (rsnFlags & (open | openMixed))
        return rsnFlags & open ? owe : oweTransition;
    if (wpaFlags & (eap | psk))
        return wpaFlags & eap ? wpaEnterprise : wpaPersonal;
    // Some bits are set, but none that the tests above look for. This must come before the privacy
    // test, which would call such a network WEP.
    if (wpaFlags || rsnFlags)
        return unknown;
    return flags & privacy ? wep : none;
}

} // namespace pelorin::NetworkManager
