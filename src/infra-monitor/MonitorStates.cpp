/*
 * Stores the monitors' states and tells observers about changes. Readers register with track() on
 * the revision of one monitor or of one field across all monitors, and every change passes through
 * modify(), which notifies those it concerns.
 */
#include "infra-monitor/MonitorStates.h"

namespace pelorin {

const MonitorState& MonitorStates::find(const QUuid& id) const
{
    static const MonitorState fresh;
    const auto entry = m_states.find(id);
    return entry == m_states.end() ? fresh : entry->second;
}

const MonitorState& MonitorStates::value(const QUuid& id) const
{
    // Creates the revision even for a monitor without a state, so its reader hears of the first
    // one.
    m_revisions[id].track();
    return find(id);
}

MonitorStatus MonitorStates::status(const QUuid& id) const
{
    m_statuses.track();
    return find(id).status;
}

std::optional<double> MonitorStates::uptime24h(const QUuid& id) const
{
    m_uptimes.track();
    return find(id).uptime24h;
}

void MonitorStates::modify(const QUuid& id, const std::function<void(MonitorState&)>& change)
{
    MonitorState& state = m_states[id];
    // Copies, because the change works on the stored state itself and the comparisons below need
    // the earlier values.
    const MonitorStatus status = state.status;
    const std::optional<double> uptime = state.uptime24h;
    const StateFiles::SavedStatus saved = StateFiles::savedStatus(state);
    change(state);
    m_revisions[id].notify();
    if (state.status != status)
        m_statuses.notify();
    if (state.uptime24h != uptime)
        m_uptimes.notify();
    if (StateFiles::savedStatus(state) != saved)
        savedStatusChanged();
}

void MonitorStates::set(const QUuid& id, MonitorState state)
{
    modify(id, [&](MonitorState& stored) { stored = std::move(state); });
}

// Storing a fresh state first notifies the readers, which erasing alone would not do.
void MonitorStates::remove(const QUuid& id)
{
    set(id, {});
    m_states.erase(id);
}

} // namespace pelorin
