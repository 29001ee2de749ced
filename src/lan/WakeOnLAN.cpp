/*
 * Wakes computers by broadcasting a magic packet and keeps a short list of devices in the stored
 * defaults. send() saves nothing, so a caller that wants the device listed calls remember()
 * afterwards. Both read the address with parseMAC, so they accept the same spellings.
 */
#include "lan/WakeOnLAN.h"

#include "core/Json.h"
#include "core/NetProbe.h"
#include "lan/Datagram.h"
#include "platform/Defaults.h"

#include <QJsonDocument>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace pelorin::WakeOnLAN {

namespace {

const QString devicesKey = "wakeOnLanDevices";
constexpr qsizetype mostDevices = 8;

bool isFullWidthHexDigit(QChar character)
{
    return QStringView(u"０１２３４５６７８９ａｂｃｄｅｆ").contains(character);
}

} // namespace

std::optional<QByteArray> parseMAC(const QString& text)
{
    QByteArray digits;
    for (const QChar character : text.toLower()) {
        // Skipped like a separator, such a digit could leave twelve others that form a different
        // address, so the whole text is refused.
        if (isFullWidthHexDigit(character))
            return std::nullopt;
        if (QStringView(u"0123456789abcdef").contains(character))
            digits.append(character.toLatin1());
    }
    return digits.size() == 12 ? std::optional(QByteArray::fromHex(digits)) : std::nullopt;
}

QStringList broadcastAddresses()
{
    // Always in the list, so there is a target even if the interfaces cannot be read.
    QStringList addresses{"255.255.255.255"};
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0)
        return addresses;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // True only with the broadcast flag set and the loopback flag clear.
        const bool broadcasts = (entry->ifa_flags & (IFF_BROADCAST | IFF_LOOPBACK)) == IFF_BROADCAST;
        if (broadcasts && entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && entry->ifa_broadaddr)
            addresses.append(
                NetProbe::numericHost({reinterpret_cast<const char*>(entry->ifa_broadaddr), sizeof(sockaddr_in)}));
    }
    freeifaddrs(first);
    addresses.removeDuplicates();
    return addresses;
}

std::optional<QString> send(const QString& mac)
{
    const auto bytes = parseMAC(mac);
    if (!bytes)
        return "Not a valid MAC address";
    // 6 bytes of FF and 16 times the 6 address bytes make 102.
    const QByteArray packet = QByteArray(6, '\xFF') + bytes->repeated(16);

    const FileDescriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen())
        return "Couldn't open a network socket";
    constexpr int on = 1;
    // Without this option the kernel refuses to send to a broadcast address.
    setsockopt(socket.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);

    // One datagram that goes out counts as success, yet every address and port is still tried. It
    // does not tell whether the computer woke.
    bool wentOut = false;
    for (const QString& address : broadcastAddresses()) {
        for (const quint16 port : {9, 7})
            wentOut |= sendDatagram(socket, packet, address, port);
    }
    if (!wentOut)
        return "Couldn't send the wake signal on this network";
    return std::nullopt;
}

QList<Device> savedDevices()
{
    try {
        const QByteArray data = Defaults::standard().get<QByteArray>(devicesKey).value_or("[]");
        QList<Device> devices;
        // One entry that cannot be decoded makes the whole result empty.
        for (const QJsonObject& object : decode<QList<QJsonObject>>(parseJson(data)))
            devices.append({decode<QString>(object["mac"]), decode<QString>(object["name"])});
        return devices;
    } catch (const DecodingError&) {
        return {};
    }
}

void remember(const QString& mac, const QString& name)
{
    // "3C-22-FB-12-34-56" becomes "3c:22:fb:12:34:56", so a device woken again moves to the front
    // instead of being listed twice.
    const QString canonical = parseMAC(mac).value_or("").toHex(':');
    QList<Device> devices = savedDevices();
    devices.removeIf([&](const Device& device) { return device.mac == canonical; });
    devices.prepend({canonical, name});

    QJsonArray array;
    // A ninth device pushes out the oldest.
    for (const Device& device : devices.mid(0, mostDevices))
        array.append(QJsonObject{{"mac", device.mac}, {"name", device.name}});
    Defaults::standard().setData(devicesKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void forgetSaved()
{
    Defaults::standard().remove(devicesKey);
}

} // namespace pelorin::WakeOnLAN
