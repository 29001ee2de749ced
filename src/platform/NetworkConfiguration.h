#pragma once

#include "platform/Task.h"
#include "platform/WiFiLink.h"

#include <QStringList>

namespace pelorin {

namespace InterfaceType {
inline const QString ieee80211 = "IEEE80211", ethernet = "Ethernet", bridge = "Bridge", ipsec = "IPSec", ppp = "PPP",
                     l2tp = "L2TP", vpn = "VPN", modem = "Modem", wwan = "WWAN";
}

// The ways in which this machine can connect: the kernel's links, with NetworkManager's names and VPNs where it runs.
struct NetworkConfiguration {
    struct Service {
        QString id;
        QString name;
        std::optional<QString> interfaceName;
        // One of InterfaceType, or empty.
        QString type;
        bool isEnabled = true;
    };

    QList<Service> services;
    // Ids, as Linux prefers them: cable, Wi-Fi, mobile.
    QStringList serviceOrder;
    // Every Wi-Fi interface.
    QList<WiFiLink> wifi;

    static Task<NetworkConfiguration> read();
};

} // namespace pelorin
