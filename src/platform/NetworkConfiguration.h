#pragma once

#include "platform/Task.h"
#include "platform/WiFiLink.h"

#include <QStringList>

#include <utility>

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

// A point-to-point link is a VPN only where NetworkManager says so, or where it has no other connection on the link
// while a VPN of a plug-in, which does not name its link, is active. Mobile broadband is told apart before this.
std::pair<QString, QString> pointToPointLink(const QString& connectionType, bool isPlugInVPNActive);

} // namespace pelorin
