#pragma once

#include "platform/Task.h"
#include "platform/WiFiLink.h"

#include <QHash>

// What NetworkManager knows beyond the kernel. Everything is empty where it does not run.
namespace pelorin::NetworkManager {

struct Device {
    // The name of the connection that is active on it.
    QString connectionName;
    // Its "type", such as "pppoe", "gsm" or "vpn".
    QString connectionType;
    bool isModem = false;
    std::optional<WiFiLink> wifi;
};

struct VPN {
    QString uuid;
    QString name;
    // Only WireGuard profiles name theirs.
    QString interfaceName;
    bool isActive = false;
};

struct State {
    // By interface name.
    QHash<QString, Device> devices;
    QList<VPN> vpns;
};

Task<State> read();

// From the flags of an access point.
WiFiLink::Security security(uint flags, uint wpaFlags, uint rsnFlags);

} // namespace pelorin::NetworkManager
