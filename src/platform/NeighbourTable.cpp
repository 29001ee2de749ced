#include "platform/NeighbourTable.h"

#include "platform/Files.h"

#include <QStringList>

#include <net/if_arp.h>

namespace pelorin {

QString neighbourTableText()
{
    enum Column { address, hardwareType, flags, hardwareAddress, mask, device, count };

    QString text;
    for (const QString& line : QString::fromUtf8(readFile("/proc/net/arp").value_or("")).split('\n').mid(1)) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (words.size() != count)
            continue;
        // A neighbour that has stopped answering keeps its hardware address, but loses this flag.
        const bool isComplete = words[flags].toInt(nullptr, 16) & ATF_COM;
        text += QString("? (%1) at %2 on %3 [ethernet]\n")
                    .arg(words[address], isComplete ? words[hardwareAddress] : "(incomplete)", words[device]);
    }
    return text;
}

} // namespace pelorin
