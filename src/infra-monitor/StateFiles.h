#pragma once

#include "infra-monitor/MonitorState.h"

#include <QIODevice>
#include <QUuid>

// The property lists that carry the monitors' states across a restart. Each maps a monitor's id to its part.
namespace pelorin::StateFiles {

using States = QHash<QUuid, MonitorState>;

// What the status file keeps of a monitor: whether it is down and since when, where its down alert arrived, whether
// it is slow, and what is known of its certificate.
struct SavedStatus {
    bool down = false;
    bool slow = false;
    std::optional<QDateTime> since;
    std::optional<QString> downDeliveredTo;
    std::optional<QDateTime> certExpiry;
    std::optional<QDateTime> certCheckedAt;
    std::optional<QDateTime> certWarnedFor;

    bool operator==(const SavedStatus&) const = default;
};
SavedStatus savedStatus(const MonitorState&);

// In the list's order.
using Statuses = std::vector<std::pair<QUuid, SavedStatus>>;
struct Results {
    QUuid id;
    CheckHistory history;
    // The first of them to write.
    qsizetype first = 0;
};
using Histories = std::vector<Results>;

void writeHistory(QIODevice&, const Histories&);
void writeStatus(QIODevice&, const Statuses&);

// These fill in the given states and ignore other monitors. They throw Error for a damaged file, also for one with a
// key that is no id.
States readHistory(QIODevice&, States);
// Appends the results that are newer than a state's newest: a file of the results since the history was last written
// whole may hold some that it holds already.
States readNewerResults(QIODevice&, States);
States readStatus(QIODevice&, States);

} // namespace pelorin::StateFiles
