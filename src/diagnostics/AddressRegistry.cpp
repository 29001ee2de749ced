#include "diagnostics/AddressRegistry.h"

#include <QList>

#include <arpa/inet.h>

namespace pelorin {

namespace {

using IPv6Bytes = std::array<quint8, 16>;

struct IPv4Range {
    quint32 network;
    int length;
    const char* type;
};

struct IPv6Range {
    IPv6Bytes network;
    int length;
    const char* type;
};

constexpr char publicType[] = "Public";
constexpr char globalType[] = "Global";
constexpr char mappedType[] = "IPv4-mapped";

// The first range that holds an address tells its type, so that a smaller range comes before the one around it.
constexpr IPv4Range ipv4Ranges[]{
    {0x00000000, 32, "Unspecified"},
    {0x00000000, 8, "This network"},
    {0x0A000000, 8, "Private"},
    {0x64400000, 10, "Shared (carrier-grade NAT)"},
    {0x7F000000, 8, "Loopback"},
    {0xA9FE0000, 16, "Link-local"},
    {0xAC100000, 12, "Private"},
    // Two anycast services inside the protocol assignments are reachable from anywhere.
    {0xC0000009, 32, publicType},
    {0xC000000A, 32, publicType},
    {0xC0000000, 24, "Protocol assignments"},
    {0xC0000200, 24, "Documentation"},
    {0xC0A80000, 16, "Private"},
    {0xC6120000, 15, "Benchmarking"},
    {0xC6336400, 24, "Documentation"},
    {0xCB007100, 24, "Documentation"},
    {0xE0000000, 4, "Multicast"},
    {0xFFFFFFFF, 32, "Broadcast"},
    {0xF0000000, 4, "Reserved"},
};

IPv6Range ipv6Range(const char* network, int length, const char* type)
{
    IPv6Range range{{}, length, type};
    inet_pton(AF_INET6, network, range.network.data());
    return range;
}

const QList<IPv6Range>& ipv6Ranges()
{
    static const QList<IPv6Range> ranges{
        ipv6Range("::", 128, "Unspecified"),
        ipv6Range("::1", 128, "Loopback"),
        ipv6Range("::ffff:0:0", 96, mappedType),
        ipv6Range("64:ff9b::", 96, "IPv4 translation"),
        ipv6Range("64:ff9b:1::", 48, "Local IPv4 translation"),
        ipv6Range("100::", 64, "Discard-only"),
        // Services inside the protocol assignments that are reachable from anywhere.
        ipv6Range("2001:1::1", 128, globalType),
        ipv6Range("2001:1::2", 128, globalType),
        ipv6Range("2001:3::", 32, globalType),
        ipv6Range("2001:4:112::", 48, globalType),
        ipv6Range("2001:20::", 28, globalType),
        ipv6Range("2001:30::", 28, globalType),
        ipv6Range("2001:2::", 48, "Benchmarking"),
        ipv6Range("2001::", 23, "Protocol assignments"),
        ipv6Range("2001:db8::", 32, "Documentation"),
        ipv6Range("3fff::", 20, "Documentation"),
        ipv6Range("fc00::", 7, "Unique local"),
        ipv6Range("fe80::", 10, "Link-local"),
        ipv6Range("ff00::", 8, "Multicast"),
        // What the address architecture has not given out yet.
        ipv6Range("::", 8, "Reserved"),
        ipv6Range("100::", 8, "Reserved"),
        ipv6Range("200::", 7, "Reserved"),
        ipv6Range("400::", 6, "Reserved"),
        ipv6Range("800::", 5, "Reserved"),
        ipv6Range("1000::", 4, "Reserved"),
        ipv6Range("4000::", 3, "Reserved"),
        ipv6Range("6000::", 3, "Reserved"),
        ipv6Range("8000::", 3, "Reserved"),
        ipv6Range("a000::", 3, "Reserved"),
        ipv6Range("c000::", 3, "Reserved"),
        ipv6Range("e000::", 4, "Reserved"),
        ipv6Range("f000::", 5, "Reserved"),
        ipv6Range("f800::", 6, "Reserved"),
        ipv6Range("fe00::", 9, "Reserved"),
        // Given back when site-local addresses were deprecated.
        ipv6Range("fec0::", 10, "Reserved (deprecated site-local)"),
    };
    return ranges;
}

bool holds(const IPv6Range& range, const IPv6Bytes& address)
{
    for (int bit = 0; bit < range.length; bit += 8) {
        const int mask = 0xFF << (8 - std::min(range.length - bit, 8)) & 0xFF;
        const size_t index = size_t(bit / 8);
        if ((address[index] & mask) != range.network[index])
            return false;
    }
    return true;
}

} // namespace

QString ipv4Type(quint32 address)
{
    for (const auto& [network, length, type] : ipv4Ranges) {
        const quint32 mask = length == 0 ? 0 : ~quint32(0) << (32 - length);
        if ((address & mask) == network)
            return type;
    }
    return publicType;
}

QString ipv6Type(const IPv6Bytes& address)
{
    const auto range = std::ranges::find_if(ipv6Ranges(), [&](const IPv6Range& each) { return holds(each, address); });
    if (range == ipv6Ranges().end())
        return globalType;
    if (range->type != mappedType)
        return range->type;
    const quint32 embedded =
        quint32(address[12]) << 24 | quint32(address[13]) << 16 | quint32(address[14]) << 8 | quint32(address[15]);
    return QString(mappedType) + " (" + ipv4Type(embedded) + ')';
}

} // namespace pelorin
