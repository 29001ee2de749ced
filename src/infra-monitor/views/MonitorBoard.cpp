/*
 * Counts the engine's monitors by status and keeps a tally and an order of rows for each group.
 * refresh() reads them under the observer, whose callback is engineChanged(); that either
 * refreshes at once or waits out the shortest interval. Callers of section(), visibleTally() and
 * downCount() get the stored result and are tied to the refreshes, while groups and members are
 * read from the engine directly.
 */
#include "infra-monitor/views/MonitorBoard.h"

#include "core/Strings.h"

namespace pelorin {

namespace {

constexpr double shortestRefreshInterval = 0.1;
constexpr double longestRefreshInterval = 30;

} // namespace

void MonitorTally::add(MonitorStatus status, std::optional<double> uptime)
{
    ++count;
    up += status == MonitorStatus::up;
    down += status == MonitorStatus::down;
    paused += status == MonitorStatus::paused;
    waiting += status == MonitorStatus::waiting;
    // A monitor without an uptime is left out of the mean: 99, 97 and none give 196 / 2 = 98.
    uptimeSum += uptime.value_or(0);
    uptimeCount += uptime.has_value();
}

std::optional<double> MonitorTally::meanUptime() const
{
    return uptimeCount > 0 ? std::optional(uptimeSum / uptimeCount) : std::nullopt;
}

std::pair<QString, Tint> MonitorTally::status() const
{
    if (down > 0)
        return {QString("%1 down").arg(down), Tint::red};
    if (count == 0)
        return {noValue, Tint::primary};
    // Must come before the next test: with all of them paused, 0 up equals count - paused and
    // would read as "All up".
    if (paused == count)
        return {"Paused", Tint::primary};
    if (up == count - paused)
        return {"All up", Tint::green};
    return {waiting > 0 ? "Waiting" : "Checking…", Tint::primary};
}

MonitorBoard::MonitorBoard(InfraMonitor& engine, Clock& clock)
    : m_engine(engine), m_clock(clock), m_observer(new Observer(this, [this](Observer&) { engineChanged(); }))
{
    refresh();
}

std::optional<MonitorGroup> MonitorBoard::filteredGroup() const
{
    const QString filter = GroupFilter::setting.value();
    for (const MonitorGroup& group : m_engine.groups.value()) {
        if (idText(group.id) == filter)
            return group;
    }
    return std::nullopt;
}

QList<QUuid> MonitorBoard::visibleGroups() const
{
    const QString filter = GroupFilter::setting.value();
    QList<QUuid> ids;
    for (const MonitorGroup& group : m_engine.groups.value()) {
        if (filter == GroupFilter::all || filter == idText(group.id))
            ids.append(group.id);
    }
    return ids;
}

QList<QUuid> MonitorBoard::members(const QList<QUuid>& groups) const
{
    QList<QUuid> ids;
    for (const MonitorConfig& monitor : m_engine.monitors.value()) {
        if (groups.contains(monitor.groupID))
            ids.append(monitor.id);
    }
    return ids;
}

MonitorBoard::Section MonitorBoard::section(const QUuid& groupID) const
{
    refreshes.track();
    return m_sections.value(groupID);
}

MonitorTally MonitorBoard::visibleTally() const
{
    refreshes.track();
    return m_visibleTally;
}

int MonitorBoard::downCount() const
{
    refreshes.track();
    return m_downCount;
}

void MonitorBoard::engineChanged()
{
    // A last refresh at 100.00 and a clock at 100.04 leave 0.06 seconds to wait.
    const double wait = m_lastRefresh + shortestRefreshInterval - m_clock.uptime();
    if (wait <= 0)
        refresh();
    else
        m_clock.after(wait, m_nextRefresh.start(), [this] { refresh(); });
}

void MonitorBoard::refresh()
{
    m_observer->track([this] {
        m_sections.clear();
        // Groups go in first, so that one without monitors has a section too.
        for (const MonitorGroup& group : m_engine.groups.value())
            m_sections.insert(group.id, {group});
        m_visibleTally = {};
        m_downCount = 0;
        const QList<QUuid> visible = visibleGroups();
        for (const MonitorConfig& monitor : m_engine.monitors.value()) {
            const MonitorStatus status = m_engine.states.status(monitor.id);
            const auto uptime = m_engine.states.uptime24h(monitor.id);
            Section& section = m_sections[monitor.groupID];
            // Uses the tally before this monitor is added: down is the end of the down rows, count
            // the end of the list. Up A, down B and down C go in at 0, 0 and 1, giving B, C, A.
            section.rowOrder.insert(status == MonitorStatus::down ? section.tally.down : section.tally.count,
                                    monitor.id);
            section.tally.add(status, uptime);
            m_downCount += status == MonitorStatus::down;
            if (visible.contains(monitor.groupID))
                m_visibleTally.add(status, uptime);
        }
    });
    m_lastRefresh = m_clock.uptime();
    // Both waits share m_nextRefresh, so starting one takes the place of the other and a single
    // refresh is pending.
    m_clock.after(longestRefreshInterval, m_nextRefresh.start(), [this] { refresh(); });
    // Comes last, so that those it notifies find the new counts complete.
    refreshes.notify();
}

} // namespace pelorin
