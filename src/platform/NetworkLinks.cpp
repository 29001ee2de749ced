/*
 * Queries links, addresses, routes and traffic counters, mostly through Netlink::ask. Link answers
 * all pass through parseLink, so a dump and a single lookup yield the same fields. The receivers
 * run before ask returns, which is why they can fill local variables by reference. Each call takes
 * a new snapshot.
 */
#include "platform/NetworkLinks.h"

#include "platform/Netlink.h"
#include "platform/Socket.h"

#include <QtEndian>

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>

#include <linux/rtnetlink.h>

namespace pelorin {

using namespace Netlink;

namespace {

// Physical links usually carry no IFLA_LINKINFO; nested() then gives an empty run and virtualKind
// stays empty, which callers read as "not virtual".
NetworkLink parseLink(QByteArrayView message)
{
    const auto header = recordIn<ifinfomsg>(message);
    const auto attributes = Attributes::after<ifinfomsg>(message);
    return {
        .name = attributes.text(IFLA_IFNAME),
        .virtualKind = attributes.nested(IFLA_LINKINFO).text(IFLA_INFO_KIND),
        .hardwareType = header.ifi_type,
        .isUp = (header.ifi_flags & IFF_UP) != 0,
        .hasCarrier = (header.ifi_flags & IFF_RUNNING) != 0,
        .isPort = attributes.contains(IFLA_MASTER),
    };
}

} // namespace

QList<NetworkLink> networkLinks()
{
    QList<NetworkLink> links;
    ask({NETLINK_ROUTE, RTM_GETLINK, Request::Scope::all, bytesOf(ifinfomsg{})},
        [&](QByteArrayView message) { links.append(parseLink(message)); });
    return links;
}

QString linkKind(const QString& name)
{
    NetworkLink link;
    // The kernel's names are null-terminated, so the null is part of the value.
    const QByteArray wanted = attribute(IFLA_IFNAME, name.toUtf8() + '\0');
    ask({NETLINK_ROUTE, RTM_GETLINK, Request::Scope::one, bytesOf(ifinfomsg{}) + wanted},
        [&](QByteArrayView message) { link = parseLink(message); });
    // An unknown name brings no answer and leaves link.name empty, so the comparison also covers
    // the failed request.
    return link.name == name ? link.virtualKind : QString();
}

InterfaceAddressTable interfaceAddresses()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    InterfaceAddressTable table;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Entries without an address have a null pointer, which is mapped to AF_UNSPEC and skipped
        // below.
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        // Linux keeps the addresses of an interface whose cable is pulled.
        if (!(entry->ifa_flags & IFF_RUNNING) || (family != AF_INET && family != AF_INET6))
            continue;
        const QByteArray address(reinterpret_cast<const char*>(entry->ifa_addr),
                                 family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6));
        if (const auto text = Socket::name(address, NI_NUMERICHOST)) {
            // "eth0:1" is an alias of eth0.
            InterfaceAddresses& lists = table[QString::fromUtf8(entry->ifa_name).section(':', 0, 0)];
            (family == AF_INET ? lists.ipv4 : lists.ipv6).append(text->section('%', 0, 0));
        }
    }
    freeifaddrs(list);
    return table;
}

std::optional<QString> defaultInterface(int family)
{
    // VPNs take the traffic with rules or half routes and leave the default route alone, so the kernel is asked the way
    // to a public address that nobody routes specially. Nothing is sent there.
    const QByteArray somewhere =
        QByteArray::fromHex(family == AF_INET ? "0b000001" : "20000000000000000000000000000001");
    // The prefix covers the whole address, 4 bytes for 32 bits or 16 for 128, so the lookup is for
    // a single host.
    const rtmsg route{.rtm_family = quint8(family), .rtm_dst_len = quint8(somewhere.size() * 8)};
    int index = 0;
    ask({NETLINK_ROUTE, RTM_GETROUTE, Request::Scope::one, bytesOf(route) + attribute(RTA_DST, somewhere)},
        [&](QByteArrayView message) {
            // Other route types, such as unreachable ones, lead to no interface. The index then
            // stays 0, which no interface has.
            if (recordIn<rtmsg>(message).rtm_type == RTN_UNICAST)
                index = Attributes::after<rtmsg>(message).value<int>(RTA_OIF);
        });
    if (index == 0)
        return std::nullopt;

    NetworkLink link;
    ask({NETLINK_ROUTE, RTM_GETLINK, Request::Scope::one, bytesOf(ifinfomsg{.ifi_index = index})},
        [&](QByteArrayView message) { link = parseLink(message); });
    // A route may outlast its link's carrier, so a default interface is reported only while the
    // link is running.
    return link.hasCarrier ? std::optional(link.name) : std::nullopt;
}

QByteArray interfaceRecords()
{
    constexpr quint16 recordSize = 160;
    // Limits the answer to the 64-bit counters.
    const if_stats_msg wanted{.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64)};
    QByteArray records;
    const auto append = [&](QByteArrayView message) {
        const auto counts = Attributes::after<if_stats_msg>(message).value<rtnl_link_stats64>(IFLA_STATS_LINK_64);
        const quint32 index = recordIn<if_stats_msg>(message).ifindex;
        char record[recordSize] = {};
        // The constant's type sets the width: two bytes at the start of the record. Numbers are
        // written in the machine's own byte order.
        qToUnaligned(recordSize, record);
        record[3] = 18;
        // The index is split into halves, low first: 65538 is stored as 2 and then 1.
        qToUnaligned(quint16(index), record + 12);
        qToUnaligned(quint16(index >> 16), record + 14);
        qToUnaligned<quint64>(counts.rx_bytes, record + 96);
        qToUnaligned<quint64>(counts.tx_bytes, record + 104);
        records.append(record, recordSize);
    };
    // A dump that breaks off yields nothing at all, so a caller cannot mistake part of the
    // interfaces for the full set.
    return ask({NETLINK_ROUTE, RTM_GETSTATS, Request::Scope::all, bytesOf(wanted)}, append) ? records : QByteArray();
}

std::optional<QString> interfaceName(unsigned index)
{
    // IF_NAMESIZE includes the terminating null. An index whose interface has gone gives nullopt.
    char name[IF_NAMESIZE] = {};
    if (!if_indextoname(index, name))
        return std::nullopt;
    return QString::fromUtf8(name);
}

} // namespace pelorin
