/*
 * Works out the rows of a subnet table from a typed address and prefix. The query is split at the
 * slash, and a colon in the address decides between the IPv4 and the IPv6 path, which can also be
 * called directly. IPv4 is computed on one 32-bit number in host byte order, IPv6 byte by byte on
 * an array in network order. Input that can't be used ends in a thrown Invalid, so a caller gets
 * the whole table or none of it.
 */
#include "diagnostics/Subnet.h"

#include "core/Strings.h"
#include "diagnostics/AddressRegistry.h"

#include <bit>

#include <arpa/inet.h>

namespace pelorin::Subnet {

namespace {

std::optional<quint32> parseIPv4(const QString& text)
{
    in_addr address{};
    if (inet_pton(AF_INET, text.toUtf8().constData(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

// Prefix 0 is a case of its own because shifting a 32-bit value by 32 is undefined. Callers keep
// the prefix within 0 to 32.
quint32 netmask(int prefix)
{
    return prefix == 0 ? 0 : ~quint32(0) << (32 - prefix);
}

int parseIPv4Prefix(const QString& text)
{
    // A number out of range, such as 33, falls through and is then refused as a netmask too.
    if (const auto length = parseInteger(text); length && *length >= 0 && *length <= 32)
        return int(*length);
    const auto mask = parseIPv4(text);
    if (!mask)
        throw Invalid("Prefix must be 0–32 or a netmask.");
    const int length = std::popcount(*mask);
    if (*mask != netmask(length))
        throw Invalid("That netmask isn't contiguous.");
    return length;
}

// The class follows from the leading one bits: 192 is 11000000, which has two and gives C. Four or
// more all mean E, hence the cap that keeps the index inside the array.
QString addressClass(quint32 address)
{
    return std::array{"A", "B", "C", "D (multicast)", "E (reserved)"}[size_t(std::min(std::countl_one(address), 4))];
}

QString dotted(quint32 value, int base, int digits)
{
    QStringList octets;
    for (const int shift : {24, 16, 8, 0})
        octets.append(QString::number(value >> shift & 0xFF, base).rightJustified(digits, '0'));
    return octets.join('.');
}

QString expanded(const IPv6Bytes& bytes)
{
    QStringList groups;
    for (size_t index = 0; index < bytes.size(); index += 2)
        groups.append(QString::asprintf("%02x%02x", bytes[index], bytes[index + 1]));
    return groups.join(':');
}

// Written out up to the given exponent.
QString powerOfTwo(int exponent, int mostWrittenOut)
{
    // The limit must stay below 64, as a 64-bit one can't be shifted further.
    return exponent <= mostWrittenOut ? groupedNumber(quint64(1) << exponent) : "2^" + QString::number(exponent);
}

} // namespace

QList<InfoRow> parse(const QString& query)
{
    QString text = query;
    // Leading slashes would otherwise make the part before the first slash empty.
    while (text.startsWith('/'))
        text.remove(0, 1);
    const QString address = text.section('/', 0, 0);
    const QString prefix = text.mid(address.size() + 1);
    if (address.isEmpty())
        throw Invalid("Enter an address like 10.0.0.0/8.");
    // A prefix that isn't a number arrives as an empty optional, which ipv6Rows refuses.
    if (address.contains(':'))
        return ipv6Rows(address, prefix.isEmpty() ? 64 : parseInteger(prefix));
    return ipv4Rows(address, prefix.isEmpty() ? "24" : prefix);
}

QList<InfoRow> ipv4Rows(const QString& addressText, const QString& prefixText)
{
    const auto address = parseIPv4(addressText);
    if (!address)
        throw Invalid("“" + addressText + "” isn't an IPv4 address.");
    const int prefix = parseIPv4Prefix(prefixText);

    const quint32 mask = netmask(prefix);
    const quint32 network = *address & mask;
    const quint32 broadcast = *address | ~mask;
    // 64 bits are needed because a /0 has 2^32 addresses, one more than 32 bits can hold.
    const quint64 total = quint64(1) << (32 - prefix);
    // A /31 or /32 has no addresses to spare for the network and the broadcast.
    const quint32 reserved = prefix <= 30 ? 1 : 0;
    return {
        {"Network", dottedQuad(network) + '/' + QString::number(prefix)},
        {"Netmask", dottedQuad(mask)},
        {"Wildcard", dottedQuad(~mask)},
        {"Broadcast", reserved ? dottedQuad(broadcast) : noValue},
        {"First host", dottedQuad(network + reserved)},
        {"Last host", dottedQuad(broadcast - reserved)},
        {"Usable hosts", groupedNumber(total - reserved - reserved)},
        {"Total addresses", groupedNumber(total)},
        {"Type", ipv4Type(*address)},
        {"Class", addressClass(*address)},
        {"Binary mask", dotted(mask, 2, 8)},
        {"Hex", QString::asprintf("0x%08X", *address)},
    };
}

QList<InfoRow> ipv6Rows(const QString& addressText, std::optional<qint64> prefixLength)
{
    if (!prefixLength || *prefixLength < 0 || *prefixLength > 128)
        throw Invalid("IPv6 prefix must be 0–128.");
    IPv6Bytes address{};
    if (inet_pton(AF_INET6, addressText.toUtf8().constData(), address.data()) != 1)
        throw Invalid("“" + addressText + "” isn't an IPv6 address.");

    const int prefix = int(*prefixLength);
    IPv6Bytes network = address;
    IPv6Bytes last = address;
    for (size_t index = 0; index < address.size(); ++index) {
        // The clamp tells how many bits of this byte belong to the prefix. For a /20, bytes 0 and
        // 1 have 8 and no host bits, byte 2 has 4 and gives 0x0F, and the rest have none and give
        // 0xFF.
        const int hostBits = 0xFF >> std::clamp(prefix - 8 * int(index), 0, 8);
        network[index] &= ~hostBits;
        last[index] |= hostBits;
    }
    return {
        {"Network", ipv6Text(network) + '/' + QString::number(prefix)},
        {"First address", ipv6Text(network)},
        {"Last address", ipv6Text(last)},
        {"Addresses", powerOfTwo(128 - prefix, 63)},
        {"/64 subnets", prefix > 64 ? noValue : powerOfTwo(64 - prefix, 62)},
        {"Expanded", expanded(network)},
        {"Type", ipv6Type(address)},
    };
}

QString dottedQuad(quint32 address)
{
    return dotted(address, 10, 1);
}

QString ipv6Text(const IPv6Bytes& bytes)
{
    // The buffer size covers the longest IPv6 text and its terminator.
    char text[INET6_ADDRSTRLEN];
    return QString::fromLatin1(inet_ntop(AF_INET6, bytes.data(), text, sizeof text));
}

} // namespace pelorin::Subnet
