#pragma once

#include <QHash>
#include <QString>

namespace pelorin {

// Bytes received and sent.
struct ByteCounts {
    quint64 rx = 0;
    quint64 tx = 0;

    bool operator==(const ByteCounts&) const = default;
};

// By interface name.
using CounterTable = QHash<QString, ByteCounts>;

CounterTable interfaceCounters();
CounterTable parseInterfaceCounters(QByteArrayView records);

} // namespace pelorin
