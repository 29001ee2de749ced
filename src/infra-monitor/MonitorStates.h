#pragma once

#include "infra-monitor/StateFiles.h"
#include "platform/Observed.h"

#include <QUuid>

#include <unordered_map>

namespace pelorin {

// The live state of every monitor. A reader follows no more than it asks for, so that one result among a thousand
// monitors redraws one row.
class MonitorStates {
public:
    // Follows this monitor alone. A fresh state when it has none.
    const MonitorState& value(const QUuid& id) const;
    // For counts and means over many monitors: these follow that one field of all of them.
    MonitorStatus status(const QUuid& id) const;
    std::optional<double> uptime24h(const QUuid& id) const;
    // Not observed.
    bool contains(const QUuid& id) const { return m_states.contains(id); }
    // Not observed, and without a lookup for each: a save of 100,000 states would otherwise hold up the window.
    template <typename Each>
    void forEach(Each each) const
    {
        for (const auto& [id, state] : m_states)
            each(id, state);
    }

    // Begins with a fresh state for a monitor that has none.
    void modify(const QUuid& id, const std::function<void(MonitorState&)>& change);
    void set(const QUuid& id, MonitorState);
    void remove(const QUuid& id);

    // Called after a change of what the status file keeps of a monitor.
    std::function<void()> savedStatusChanged = [] {};

private:
    const MonitorState& find(const QUuid& id) const;

    // Counts over a thousand monitors look each one up, where an ordered map of identifiers spent most of its time in
    // comparisons.
    struct Hash {
        size_t operator()(const QUuid& id) const { return qHash(id); }
    };

    std::unordered_map<QUuid, MonitorState, Hash> m_states;
    mutable std::unordered_map<QUuid, Revision, Hash> m_revisions;
    Revision m_statuses;
    Revision m_uptimes;
};

} // namespace pelorin
