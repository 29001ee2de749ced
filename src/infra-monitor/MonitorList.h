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

    // Indented for people who open it, compact where only that stays within largestMonitorFile, which the reader
    // takes. Larger than that only when no form fits: see fitsReader().
    QByteArray configFile() const;
    // The same, so that it can be imported.
    QByteArray exportFile(const QDateTime& now) const;

    bool operator==(const MonitorList&) const = default;
};

// Whether the file can be read back at the next start.
inline bool fitsReader(const QByteArray& file)
{
    return file.size() <= largestMonitorFile;
}

} // namespace pelorin
