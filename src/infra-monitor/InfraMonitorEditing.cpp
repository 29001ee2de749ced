// Reading and changing the set of monitors.

#include "infra-monitor/InfraMonitor.h"

#include "core/Strings.h"
#include "infra-monitor/MonitorStore.h"
#include "platform/DesktopApplications.h"
#include "platform/Files.h"
#include "platform/WorkerPool.h"

#include <QFileInfo>

#include <set>

namespace pelorin {

namespace {

// The latest first check, in seconds.
constexpr double soonAfterEditing = 4;
constexpr double soonAfterImporting = 6;

// Gives a copy, so a caller may edit the result without touching the stored list; it takes effect
// only once it is written back. An unknown id gives nullopt.
template <typename Record>
std::optional<Record> withID(const QList<Record>& records, const QUuid& id)
{
    const auto found = std::ranges::find(records, id, &Record::id);
    return found == records.end() ? std::nullopt : std::optional(*found);
}

// Replaces a record that has the same id where it stands, so that its place in the list is kept. A
// record with a new id goes to the end.
template <typename Record>
QList<Record> upserted(QList<Record> records, const Record& record)
{
    if (const auto stored = std::ranges::find(records, record.id, &Record::id); stored != records.end())
        *stored = record;
    else
        records.append(record);
    return records;
}

// Assigns a whole new list, since a QProperty hands out its value read-only and tells its
// observers of a change only through an assignment.
template <typename Record>
void upsert(QProperty<QList<Record>>& property, const Record& record)
{
    property = upserted(property.value(), record);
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
    // Where two local groups have names that differ only in case, the first one stays in the map
    // and receives the imported monitors.
    for (const MonitorGroup& group : local)
        byName.try_emplace(group.name.toCaseFolded(), group.id);
    QHash<QUuid, QUuid> localIDs;
    for (MonitorGroup group : imported) {
        // The fresh id is used only if the name is new. An imported "Web" next to a local "web"
        // gets the local id, and a second "Web" in the same file joins the first.
        const auto [named, isNew] = byName.try_emplace(group.name.toCaseFolded(), QUuid::createUuid());
        // Files the local id under the imported one, and in the same step gives it to the group,
        // which must carry it before it is appended.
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
    // A monitor whose group isn't found counts as active unless it is paused itself.
    const auto owner = group(monitor.groupID);
    return !monitor.paused && !(owner && owner->paused);
}

bool InfraMonitor::isMonitored(MonitorKind kind, const QString& target) const
{
    // The group plays no part here, while the same target under another kind does not count as
    // monitored.
    return std::ranges::any_of(monitors.value(), [kind, key = comparable(target)](const MonitorConfig& monitor) {
        return monitor.kind == kind && comparable(monitor.target) == key;
    });
}

void InfraMonitor::addToMonitor(MonitorKind kind, const QString& target, const QString& name)
{
    // Only fills the draft; the list of monitors stays as it is. On an empty list of groups,
    // value(0) gives a default-made group instead of reading out of bounds.
    draft = MonitorConfig{.groupID = groups.value().value(0).id, .name = name, .kind = kind, .target = target};
    openMonitorPage();
}

// Takes the lists as they would be after a change, so that a caller can give the change up before
// it has altered anything. On nullopt the problem has been noted already.
std::optional<QByteArray> InfraMonitor::keepableFile(const MonitorList& list)
{
    QByteArray file = list.configFile();
    if (fitsReader(file))
        return file;
    storageProblem = MonitorStore::tooLargeText(file.size()) + ", so this change isn't kept.";
    return std::nullopt;
}

void InfraMonitor::upsertMonitor(MonitorConfig edited)
{
    const auto file = keepableFile({groups, upserted(monitors.value(), edited)});
    if (!file)
        return;
    // Readings of another kind or target say nothing about the new one, so they go, along with a
    // check under way. This has to come before the upsert, after which the old record could no
    // longer be compared.
    if (const auto old = monitor(edited.id); old && (old->kind != edited.kind || old->target != edited.target))
        forget(edited.id);
    upsert(monitors, edited);
    saveConfig(*file);
    makeDueSoon(edited.id, soonAfterEditing);
    restartLoop();
    askToNotify(edited.groupID);
    applySettings(edited);
}

void InfraMonitor::duplicate(QUuid id)
{
    if (auto copy = monitor(id)) {
        // With the old id the upsert would replace the original instead of adding a monitor.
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
        // Failures from before the change no longer count: with an alert due after 3, two failures
        // before a pause bring the next alert no closer.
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
    // The id is taken by value, since a reference to one inside the list could dangle once the
    // list is replaced.
    monitors = without(monitors.value(), [&](const MonitorConfig& monitor) { return monitor.id == id; });
    forget(id);
    saveConfig();
}

void InfraMonitor::upsertGroup(MonitorGroup edited)
{
    const auto file = keepableFile({upserted(groups.value(), edited), monitors});
    if (!file)
        return;
    // Read before the upsert, since only the old record tells whether the group was paused until
    // now. A group without one is new and has no members to update.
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
    saveConfig(*file);
    askToNotify(edited.id);
}

void InfraMonitor::deleteGroup(QUuid id)
{
    // The last group can't be deleted.
    if (groups.value().size() < 2)
        return;
    const auto isMember = [&](const MonitorConfig& monitor) { return monitor.groupID == id; };
    // Members are forgotten while the list still names them. Monitors then leave before their
    // group, so that no observer sees a monitor whose group has just gone.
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

// Without a set every group is exported; an empty set exports none. Throws Error if the file would
// be too large to import again.
QByteArray InfraMonitor::exportData(const std::optional<QSet<QUuid>>& groupIDs) const
{
    MonitorList list;
    list.groups =
        without(groups.value(), [&](const MonitorGroup& group) { return groupIDs && !groupIDs->contains(group.id); });
    // Needs the groups chosen above. A monitor whose group isn't among them is left out, even when
    // everything is exported.
    list.monitors =
        without(monitors.value(), [&](const MonitorConfig& monitor) { return !withID(list.groups, monitor.groupID); });
    QByteArray file = list.exportFile(m_clock.now());
    if (!fitsReader(file))
        throw Error("The export would take " + sizeBeyondText(file.size(), largestMonitorFile) +
                    " that an import reads, so it isn't saved.");
    return file;
}

struct InfraMonitor::Merge {
    // What it was made from.
    MonitorList local;
    // The local lists with the additions behind them: local monitors keep their indexes, on which
    // apply relies.
    MonitorList list;
    QByteArray configFile;
    ImportCounts counts;
};

// Throws Error.
InfraMonitor::Merge InfraMonitor::merged(const MonitorList& local, const MonitorList& file)
{
    Merge merge{.local = local, .list = local};
    const QHash<QUuid, QUuid> localIDs = mergeGroups(file.groups, merge.list.groups);

    // Duplicates are found by group, kind and exact target, so "Host" and "host" are both
    // imported, unlike in isMonitored.
    std::set<std::tuple<QUuid, MonitorKind, QString>> present;
    // Without as_const the loop would detach merge.local from the lists it was copied from.
    // importFile would then take them for edited and read the file again without end.
    for (const MonitorConfig& monitor : std::as_const(merge.local.monitors))
        present.emplace(monitor.groupID, monitor.kind, monitor.target);

    for (MonitorConfig monitor : file.monitors) {
        // A new id keeps an imported monitor from taking over the record or the history of a local
        // one.
        monitor.id = QUuid::createUuid();
        monitor.groupID = localIDs.value(monitor.groupID);
        monitor.target = trimmedOfSpaces(monitor.target);
        // Values out of range are corrected rather than refused: an interval of 5 becomes 30, a
        // timeout of 90 becomes 60.
        monitor.interval = std::max<qint64>(monitor.interval, 30);
        monitor.timeout = std::clamp<qint64>(monitor.timeout, 1, 60);
        // A group that the file doesn't contain gives a null id. The emplace also remembers each
        // monitor taken, so that a repetition within the file is skipped too.
        if (monitor.groupID.isNull() || !present.emplace(monitor.groupID, monitor.kind, monitor.target).second) {
            ++merge.counts.skipped;
            continue;
        }
        merge.list.monitors.append(monitor);
        ++merge.counts.added;
    }
    merge.configFile = merge.list.configFile();
    if (!fitsReader(merge.configFile))
        throw Error(MonitorStore::tooLargeText(merge.configFile.size()) + ", so these monitors aren't imported.");
    return merge;
}

InfraMonitor::ImportCounts InfraMonitor::apply(const Merge& merge)
{
    // Groups go first, since isActive looks them up below. Saving is left to the caller, which has
    // the finished bytes in the merge.
    groups = merge.list.groups;
    monitors = merge.list.monitors;
    const QList<MonitorConfig>& all = merge.list.monitors;
    // Starts at the first addition: with 10 local monitors and 13 in all, indexes 10 to 12.
    for (qsizetype index = merge.local.monitors.size(); index < all.size(); ++index) {
        if (isActive(all[index]))
            makeDueSoon(all[index].id, soonAfterImporting);
    }
    restartLoop();
    if (merge.counts.added > 0)
        requestNotificationPermission();
    return merge.counts;
}

InfraMonitor::ImportCounts InfraMonitor::importData(const QByteArray& data)
{
    // Whatever merged throws comes before the first change, so a refused import leaves the lists
    // as they were.
    Merge merge = merged({groups, monitors}, MonitorList::fromExportFile(data));
    const ImportCounts counts = apply(merge);
    saveConfig(std::move(merge.configFile));
    return counts;
}

Task<InfraMonitor::ImportCounts> InfraMonitor::importFile(QString path)
{
    const RunToken token = m_lifetime.token();
    for (;;) {
        // The file's own list stays on the worker, which also frees it: with many monitors that takes a while too.
        Merge merge = co_await WorkerPool::shared().run([path, local = MonitorList{groups, monitors}] {
            return merged(local, MonitorList::fromExportFile(readPlainFile(path, largestMonitorFile)));
        });
        if (token.isStale())
            co_return {};
        // Lists that were not edited meanwhile still share their data. An edit is rare: the file is read again.
        if (!merge.local.groups.isSharedWith(groups.value()) || !merge.local.monitors.isSharedWith(monitors.value()))
            continue;
        // Nothing is awaited between the comparison above and this call, so no edit can slip in
        // and be overwritten.
        const ImportCounts counts = apply(merge);
        co_await saveConfigInBackground(std::move(merge.configFile));
        co_return counts;
    }
}

Task<> InfraMonitor::saveConfigInBackground(QByteArray file)
{
    if (!m_isStarted)
        co_return;
    // Taken before the wait, after which a stale token forbids touching the members.
    const RunToken token = m_lifetime.token();
    try {
        co_await WorkerPool::shared().run(m_store->configSaver(std::move(file)));
    } catch (const Error& error) {
        if (!token.isStale())
            storageProblem = error.errorDescription();
    }
}

void InfraMonitor::setStatus(const QUuid& id, MonitorStatus status)
{
    states.modify(id, [&](MonitorState& state) { state.status = status; });
}

// A check that is under way would otherwise raise its alert after the monitor was paused.
void InfraMonitor::unschedule(const QUuid& id)
{
    m_nextDue.remove(id);
    // Erasing the entry makes the check's token stale, so runCheck returns before it records a
    // result and also before it clears the checking flag, which is therefore cleared here.
    if (m_inFlight.erase(id))
        states.modify(id, [](MonitorState& state) { state.checking = false; });
}

void InfraMonitor::forget(const QUuid& id)
{
    // Comes before the state is removed, since it may still write to it.
    unschedule(id);
    m_waitingOnLossSince.remove(id);
    m_unknownStatus.remove(id);
    states.remove(id);
    scheduleHistorySave();
}

void InfraMonitor::askToNotify(const QUuid& groupID)
{
    if (const auto owner = group(groupID); owner && owner->notify)
        requestNotificationPermission();
}

} // namespace pelorin
