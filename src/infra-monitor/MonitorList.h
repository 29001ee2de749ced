#pragma once

#include "infra-monitor/MonitorConfig.h"
#include "infra-monitor/MonitorGroup.h"

#include <QDateTime>

namespace pelorin {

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
