/*
 * Turns the text of an ARP table into devices sorted by last octet, dropping lines of another
 * shape and addresses that are no device, and words the note for a device.
 */
#include "lan/LanHost.h"

#include "core/Strings.h"

namespace pelorin {

namespace {

std::optional<LanHost> parseLine(const QString& line)
{
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.indexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    const QStringList words = line.sliced(close).split(' ', Qt::SkipEmptyParts);
    if (words.size() < 5 || words[1] != "at")
        return std::nullopt;
    return LanHost{.ip = line.sliced(open + 1, close - open - 1), .mac = words[2], .interface = words[4]};
}

bool isDevice(const LanHost& host)
{
    const bool isBroadcast = host.mac.startsWith("ff:ff") || host.ip.endsWith(".255");
    const bool isMulticast = host.ip.startsWith("224.") || host.ip.startsWith("239.");
    return host.mac != "(incomplete)" && !isBroadcast && !isMulticast;
}

int lastOctetOrder(const LanHost& host)
{
    // As a number, 9 sorts before 10, which text would reverse.
    return host.ip.section('.', -1).toInt();
}

} // namespace

QList<LanHost> parseARPTable(const QString& text)
{
    QList<LanHost> hosts;
    for (const QString& line : nonEmptyLines(text)) {
        if (const auto host = parseLine(line); host && isDevice(*host))
            hosts.append(*host);
    }
    std::ranges::stable_sort(hosts, {}, lastOctetOrder);
    return hosts;
}

QString noteText(const LanHost& host, const QStringList& ownAddresses)
{
    // Only the first own address is compared.
    if (!ownAddresses.isEmpty() && host.ip == ownAddresses.first())
        return "This computer";
    return host.ip.endsWith(".1") ? "Likely router" : "";
}

} // namespace pelorin
