#pragma once

#include "infra-monitor/InfraMonitor.h"
#include "kit/Tint.h"
#include "platform/Defaults.h"
#include "platform/Observer.h"

namespace pelorin {

// The group filter: "all", or the text of a group's identifier.
namespace GroupFilter {

inline const QString all = "all";
inline const Setting<QString> setting{"monitorGroupFilter", all};

} // namespace GroupFilter

struct MonitorTally {
    int count = 0;
    int up = 0;
    int down = 0;
    int paused = 0;
    int waiting = 0;
    // Over the monitors that have an uptime.
    double uptimeSum = 0;
    int uptimeCount = 0;

    void add(MonitorStatus, std::optional<double> uptime);
    std::optional<double> meanUptime() const;
    // How many are down; "All up" only when every monitor that is not paused is up; else what the others wait for.
    std::pair<QString, Tint> status() const;
};

// What the monitor page shows of the engine. Results arrive by the thousand, so it takes stock at most ten times a
// second, and the counts and the order of the rows follow it instead of each result.
class MonitorBoard : public QObject {
public:
    struct Section {
        MonitorGroup group;
        MonitorTally tally;
        // Those that are down come first.
        QList<QUuid> rowOrder;
    };

    MonitorBoard(InfraMonitor&, Clock&);

    std::optional<MonitorGroup> filteredGroup() const;
    QList<QUuid> visibleGroups() const;
    QList<QUuid> visibleMonitors() const { return members(visibleGroups()); }
    QList<QUuid> members(const QList<QUuid>& groups) const;

    // These are as of the last refresh. A group that is gone has an empty section.
    Section section(const QUuid& groupID) const;
    MonitorTally visibleTally() const;
    int downCount() const;

    // Also notifies every 30 seconds, for the texts that tell how long ago something was.
    Revision refreshes;

private:
    void engineChanged();
    void refresh();

    InfraMonitor& m_engine;
    Clock& m_clock;
    QHash<QUuid, Section> m_sections;
    MonitorTally m_visibleTally;
    int m_downCount = 0;
    double m_lastRefresh = 0;
    Run m_nextRefresh;
    Observer* m_observer;
};

} // namespace pelorin
