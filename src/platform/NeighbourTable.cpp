/*
 * Builds a listing in the style of "arp" from two sources: the kernel's table in /proc/net/arp,
 * then the machine's own addresses from getifaddrs. Both go through one formatter, so their lines
 * differ only in content. A source that cannot be read adds no lines.
 */
#include "platform/NeighbourTable.h"

#include "platform/Files.h"

#include <QHash>
#include <QStringList>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>

namespace pelorin {

namespace {

// A kind brings its own trailing space, as in "permanent ", so that an empty one leaves no gap
// before the bracket.
QString line(const QString& address, const QString& hardwareAddress, const QString& interface, const QString& kind)
{
    return QString("? (%1) at %2 on %3 %4[ethernet]\n").arg(address, hardwareAddress, interface, kind);
}

// The kernel has no neighbour entry for the machine's own addresses, which "arp -an" lists as permanent ones.
QString ownAddressesText()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    // An interface's hardware address and its IPv4 addresses arrive as separate entries. Both are
    // collected first and joined after the loop, so their order does not matter.
    QHash<QString, QString> hardwareAddresses;
    QList<std::pair<QString, QString>> addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        const bool isNeighbourly = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
                                   !(entry->ifa_flags & (IFF_LOOPBACK | IFF_NOARP));
        if (!isNeighbourly || !entry->ifa_addr)
            continue;
        // "eth0:1" is an alias of eth0.
        const QString interface = QString::fromUtf8(entry->ifa_name).section(':', 0, 0);
        if (entry->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            // Ethernet addresses have six bytes. Interfaces with another length get no entry here,
            // and their IPv4 addresses are dropped in the join below.
            if (link->sll_halen == 6)
                hardwareAddresses.insert(interface,
                                         QByteArray(reinterpret_cast<const char*>(link->sll_addr), 6).toHex(':'));
        } else if (entry->ifa_addr->sa_family == AF_INET) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
            addresses.append({interface, QString::fromLatin1(text)});
        }
    }
    freeifaddrs(list);

    QString text;
    for (const auto& [interface, address] : addresses) {
        if (hardwareAddresses.contains(interface))
            text += line(address, hardwareAddresses[interface], interface, "permanent ");
    }
    return text;
}

} // namespace

QString neighbourTableText()
{
    // The columns of /proc/net/arp in file order; count is then the number of words in a whole
    // row.
    enum Column { address, hardwareType, flags, hardwareAddress, mask, device, count };

    QString text;
    // mid(1) skips the heading. The empty string after the last newline has no words and fails the
    // size check.
    for (const QString& row : QString::fromUtf8(readFile("/proc/net/arp").value_or("")).split('\n').mid(1)) {
        const QStringList words = row.split(' ', Qt::SkipEmptyParts);
        if (words.size() != count)
            continue;
        // A neighbour that has stopped answering keeps its hardware address, but loses this flag.
        const bool isComplete = words[flags].toInt(nullptr, 16) & ATF_COM;
        text += line(words[address], isComplete ? words[hardwareAddress] : "(incomplete)", words[device], "");
    }
    return text + ownAddressesText();
}

} // namespace pelorin
