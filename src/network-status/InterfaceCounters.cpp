/*
 * Reads the byte counters of the network interfaces from a buffer of variable-length binary
 * records, and files them by interface name.
 */
#include "network-status/InterfaceCounters.h"

#include "platform/NetworkLinks.h"

#include <QtEndian>

namespace pelorin {

CounterTable interfaceCounters()
{
    return parseInterfaceCounters(interfaceRecords());
}

CounterTable parseInterfaceCounters(QByteArrayView records)
{
    constexpr char interfaceType = 18;
    constexpr qsizetype shortestMessage = 112;
    constexpr qsizetype recordSize = 160;

    CounterTable table;
    // Each message starts with its own length, which leads to the next one. The loop needs 112
    // bytes, as far as the second counter reaches: 104 + 8.
    for (qsizetype offset = 0; offset + shortestMessage <= records.size();) {
        const char* message = records.data() + offset;
        const auto length = qFromUnaligned<quint16>(message);
        // A length of zero would never advance the offset and the loop would not end.
        if (length == 0)
            break;
        // Other message types are stepped over, and so is an interface record cut off by the end
        // of the buffer.
        if (message[3] == interfaceType && offset + recordSize <= records.size()) {
            // The index is put together from two 16-bit halves, the low one first: 5 and 1 give
            // 65541.
            const unsigned index =
                qFromUnaligned<quint16>(message + 12) | unsigned(qFromUnaligned<quint16>(message + 14)) << 16;
            if (const auto name = interfaceName(index))
                table[*name] = {qFromUnaligned<quint64>(message + 96), qFromUnaligned<quint64>(message + 104)};
        }
        offset += length;
    }
    return table;
}

} // namespace pelorin
