#pragma once

#include <QHash>
#include <QStringList>

#include <optional>

// The kernel's network interfaces and routes.
namespace pelorin {

struct NetworkLink {
    QString name;
    // "bridge", "tun", "wireguard" and so on; empty for hardware.
    QString virtualKind;
    // An ARPHRD_ value.
    int hardwareType = 0;
    bool isUp = false;
    bool hasCarrier = false;
    // Of a bridge or a bond.
    bool isPort = false;
};

QList<NetworkLink> networkLinks();
// Empty for hardware, and for a link that is gone.
QString linkKind(const QString& name);

struct InterfaceAddresses {
    QStringList ipv4;
    QStringList ipv6;
};
using InterfaceAddressTable = QHash<QString, InterfaceAddresses>;

// Of the interfaces that are up and plugged in, without scopes.
InterfaceAddressTable interfaceAddresses();

// The interface that would carry a packet of this family to the internet, if it is plugged in.
std::optional<QString> defaultInterface(int family);

// One record of 160 bytes for each interface, in native byte order: its length (16 bits) at 0, the type 18 at 3, the
// interface's index (16 bits) at 12, and the bytes received and sent (64 bits each) at 96 and 104. The index's upper
// half follows at 14. Empty when the kernel does not answer.
QByteArray interfaceRecords();

std::optional<QString> interfaceName(unsigned index);

} // namespace pelorin
