// Reading and changing the set of monitors.

#include "infra-monitor/InfraMonitor.h"

#include "core/Strings.h"
#include "infra-monitor/MonitorStore.h"
#include "platform/DesktopApplications.h"

#include <QFileInfo>

#include <set>

namespace pelorin {

namespace {

// The latest first check, in seconds.
constexpr double soonAfterEditing = 4;
constexpr double soonAfterImporting = 6;

template <typename Record>
std::optional<Record> withID(const QList<Record>& records, const QUuid& id)
{
    const auto found = std::ranges::find(records, id, &Record::id);
    return found == records.end() ? std::nullopt : std::optional(*found);
}

template <typename Record>
void upsert(QProperty<QList<Record>>& property, const Record& record)
{
    QList<Record> records = property;
    if (const auto stored = std::ranges::find(records, record.id, &Record::id); stored != records.end())
        *stored = record;
    else
        records.append(record);
    property = records;
}

template <typename Record, typename Predicate>
QList<Record> without(QList<Record> records, Predicate isUnwanted)
{
    records.removeIf(isUnwanted);
    return records;
}

QString comparable(const QString& target)
{
    const auto isPadding = [](QChar character) { return character == '/' || character == ' '; };
    QStringView rest = target;
    while (!rest.isEmpty() && isPadding(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && isPadding(rest.back()))
        rest.chop(1);
    return rest.toString().toLower();
}

// Adds the groups whose names are new. Maps each imported id to the local one.
QHash<QUuid, QUuid> mergeGroups(const QList<MonitorGroup>& imported, QList<MonitorGroup>& local)
{
    std::map<QString, QUuid> byName;
    for (const MonitorGroup& group : local)
        byName.try_emplace(group.name.toCaseFolded(), group.id);
    QHash<QUuid, QUuid> localIDs;
    for (MonitorGroup group : imported) {
        const auto [named, isNew] = byName.try_emplace(group.name.toCaseFolded(), QUuid::createUuid());
        localIDs.insert(std::exchange(group.id, named->second), named->second);
        if (isNew)
            local.append(group);
    }
    return localIDs;
}

} // namespace

int InfraMonitor::downCount() const
{
    return int(std::ranges::count(monitors.value(), MonitorStatus::down,
                                  [this](const MonitorConfig& monitor) { return states.status(monitor.id); }));
}

std::optional<MonitorGroup> InfraMonitor::group(const QUuid& id) const
{
    return withID(groups.value(), id);
}

std::optional<MonitorConfig> InfraMonitor::monitor(const QUuid& id) const
{
    return withID(monitors.value(), id);
}

bool InfraMonitor::isActive(const MonitorConfig& monitor) const
{
    const auto owner = group(monitor.groupID);
    return !monitor.paused && !(owner && owner->paused);
}

bool InfraMonitor::isMonitored(MonitorKind kind, const QString& target) const
{
    return std::ranges::any_of(monitors.value(), [kind, key = comparable(target)](const MonitorConfig& monitor) {
        return monitor.kind == kind && comparable(monitor.target) == key;
    });
}

void InfraMonitor::addToMonitor(MonitorKind kind, const QString& target, const QString& name)
{
    draft = MonitorConfig{.groupID = groups.value().value(0).id, .name = name, .kind = kind, .target = target};
    openMonitorPage();
}

void InfraMonitor::upsertMonitor(MonitorConfig edited)
{
    if (const auto old = monitor(edited.id); old && (old->kind != edited.kind || old->target != edited.target))
        forget(edited.id);
    upsert(monitors, edited);
    saveConfig();
    makeDueSoon(edited.id, soonAfterEditing);
    restartLoop();
    askToNotify(edited.groupID);
    applySettings(edited);
}

void InfraMonitor::duplicate(QUuid id)
{
    if (auto copy = monitor(id)) {
        copy->id = QUuid::createUuid();
        copy->name = copy->displayName() + " copy";
        upsertMonitor(*copy);
    }
}

void InfraMonitor::setPaused(QUuid id, bool paused)
{
    auto edited = monitor(id);
    if (!edited)
        return;
    edited->paused = paused;
    upsert(monitors, *edited);
    states.modify(id, [&](MonitorState& state) {
        state.status = paused ? MonitorStatus::paused : MonitorStatus::pending;
        state.failures = 0;
    });
    saveConfig();
    if (paused) {
        unschedule(id);
    } else {
        makeDueSoon(id, soonAfterEditing);
        restartLoop();
    }
}

void InfraMonitor::deleteMonitor(QUuid id)
{
    monitors = without(monitors.value(), [&](const MonitorConfig& monitor) { return monitor.id == id; });
    forget(id);
    saveConfig();
}

void InfraMonitor::upsertGroup(MonitorGroup edited)
{
    const auto old = group(edited.id);
    upsert(groups, edited);
    for (const MonitorConfig& monitor : monitors.value()) {
        if (!old || monitor.groupID != edited.id)
            continue;
        if (edited.paused) {
            setStatus(monitor.id, MonitorStatus::paused);
            unschedule(monitor.id);
        } else if (old->paused) {
            setStatus(monitor.id, MonitorStatus::pending);
            makeDueSoon(monitor.id, soonAfterEditing);
        }
    }
    if (old && old->paused && !edited.paused)
        restartLoop();
    saveConfig();
    askToNotify(edited.id);
}

void InfraMonitor::deleteGroup(QUuid id)
{
    if (groups.value().size() < 2)
        return;
    const auto isMember = [&](const MonitorConfig& monitor) { return monitor.groupID == id; };
    for (const MonitorConfig& monitor : monitors.value()) {
        if (isMember(monitor))
            forget(monitor.id);
    }
    monitors = without(monitors.value(), isMember);
    groups = without(groups.value(), [&](const MonitorGroup& group) { return group.id == id; });
    saveConfig();
}

void InfraMonitor::revealDataInFileManager()
{
    if (!QFileInfo::exists(m_store->configPath()))
        saveConfig();
    DesktopApplications::showInFileManager(m_store->configPath());
}

QByteArray InfraMonitor::exportData(const std::optional<QSet<QUuid>>& groupIDs) const
{
    MonitorList list;
    list.groups =
        without(groups.value(), [&](const MonitorGroup& group) { return groupIDs && !groupIDs->contains(group.id); });
    list.monitors =
        without(monitors.value(), [&](const MonitorConfig& monitor) { return !withID(list.groups, monitor.groupID); });
    return list.exportFile(m_clock.now());
}

InfraMonitor::ImportCounts InfraMonitor::importData(const QByteArray& data)
{
    const MonitorList file = MonitorList::fromExportFile(data);
    MonitorList merged{groups, monitors};
    const QHash<QUuid, QUuid> localIDs = mergeGroups(file.groups, merged.groups);
    groups = merged.groups;

    std::set<std::tuple<QUuid, MonitorKind, QString>> present;
    for (const MonitorConfig& monitor : monitors.value())
        present.emplace(monitor.groupID, monitor.kind, monitor.target);

    ImportCounts counts;
    for (MonitorConfig monitor : file.monitors) {
        monitor.id = QUuid::createUuid();
        monitor.groupID = localIDs.value(monitor.groupID);
        monitor.target = trimmedOfSpaces(monitor.target);
        monitor.interval = std::max<qint64>(monitor.interval, 30);
        monitor.timeout = std::clamp<qint64>(monitor.timeout, 1, 60);
        if (monitor.groupID.isNull() || !present.emplace(monitor.groupID, monitor.kind, monitor.target).second) {
            ++counts.skipped;
            continue;
        }
        merged.monitors.append(monitor);
        if (isActive(monitor))
            makeDueSoon(monitor.id, soonAfterImporting);
        ++counts.added;
    }
    monitors = merged.monitors;
    saveConfig();
    restartLoop();
    if (counts.added > 0)
        requestNotificationPermission();
    return counts;
}

void InfraMonitor::setStatus(const QUuid& id, MonitorStatus status)
{
    states.modify(id, [&](MonitorState& state) { state.status = status; });
}

// A check that is under way would otherwise raise its alert after the monitor was paused.
void InfraMonitor::unschedule(const QUuid& id)
{
    m_nextDue.remove(id);
    if (m_inFlight.erase(id))
        states.modify(id, [](MonitorState& state) { state.checking = false; });
}

void InfraMonitor::forget(const QUuid& id)
{
    unschedule(id);
    states.remove(id);
    scheduleHistorySave();
}

void InfraMonitor::askToNotify(const QUuid& groupID)
{
    if (const auto owner = group(groupID); owner && owner->notify)
        requestNotificationPermission();
}

} // namespace pelorin
