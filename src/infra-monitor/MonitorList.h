#pragma once

#include "infra-monitor/MonitorConfig.h"
#include "infra-monitor/MonitorGroup.h"

#include <QDateTime>

namespace pelorin {

// Neither the list nor an export is read past this size: a larger file would hold up the window for a minute.
constexpr qint64 largestMonitorFile = 64 << 20;

// Groups and monitors in display order, and their two JSON documents. One bad value fails a whole document.
struct MonitorList {
    QList<MonitorGroup> groups;
    QList<MonitorConfig> monitors;

    // Both throw Error.
    static MonitorList fromConfigFile(const QByteArray&);
    static MonitorList fromExportFile(const QByteArray&);

    QByteArray configFile() const;
    QByteArray exportFile(const QDateTime& now) const;

    bool operator==(const MonitorList&) const = default;
};

} // namespace pelorin
