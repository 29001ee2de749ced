// The engine's start, its files and its scheduler.

#include "infra-monitor/InfraMonitor.h"

#include "infra-monitor/MonitorStore.h"
#include "platform/Bundle.h"
#include "platform/LauncherBadge.h"
#include "platform/Observer.h"
#include "platform/OpenFileLimit.h"
#include "platform/PathMonitor.h"
#include "platform/PowerState.h"
#include "platform/WorkerPool.h"

#include <QRandomGenerator>

namespace pelorin {

namespace {

// In seconds.
constexpr double delayAfterStart = 2;
constexpr double graceAfterReconnecting = 15;
constexpr double graceAfterWaking = 25;
// Checks that fall due this close together share one wake-up.
constexpr double lookAhead = 8;
// Checks and saves keep to the time of day: what fell due while the machine was suspended happens at wake.
constexpr double historySaveDelay = 600;
constexpr Timing historySaveTiming{Timing::Suspend::counts, 60};
// What a crash may lose of the newest results.
constexpr double newResultsSaveDelay = 50;
constexpr Timing newResultsSaveTiming{Timing::Suspend::counts, 10};

// One after another, in the order in which they were made.
const WorkerPool& stateWriter()
{
    static const WorkerPool writer("monitor states", 1);
    return writer;
}

// The second value is a tenth of the wait within limits: 6 for a wait of 60 seconds, 15 for 300, 1
// for 5.
Timing schedulerTiming(double wait)
{
    // The first pass only waits for the operation that asked for it to end.
    return {Timing::Suspend::counts, wait > 0 ? std::clamp(wait / 10, 1.0, 15.0) : 0};
}

InfraMonitor::Sources liveSources()
{
    raiseOpenFileLimit();
    // Never deleted, since the lambdas below read it for as long as the engine lives.
    static auto* path = new PathMonitor;
    path->start();
    return {
        .folder = Bundle::dataFolder(),
        .postNotification =
            [](const Notification& notification) {
                // shared() is called when the callback runs, not here: this function runs while
                // the static in shared() is still being initialised, which must not be entered
                // again.
                NotificationCenter::shared().post(notification, [] { InfraMonitor::shared().openMonitorPage(); });
            },
        .setBadge = &setLauncherBadge,
        .pathSettled = [] { return path->settled(); },
        .isOnline = [] { return path->isSatisfied.value(); },
        .isSuspended = [] { return PowerState::shared().isSuspended.value(); },
        .isLowPowerMode = [] { return PowerState::shared().isLowPowerMode.value(); },
    };
}

} // namespace

// The store reads the folder from m_sources, as the parameter has been moved from by then. This
// relies on m_sources being declared before m_store.
InfraMonitor::InfraMonitor(Sources sources, Clock& clock)
    : m_sources(std::move(sources)), m_clock(clock), m_store(std::make_unique<MonitorStore>(m_sources.folder))
{
}

// Defined here because the header only declares MonitorStore, and unique_ptr needs the whole type
// to delete it.
InfraMonitor::~InfraMonitor() = default;

InfraMonitor& InfraMonitor::shared()
{
    // Never deleted, so no destructor of the engine runs at exit.
    static auto* engine = new InfraMonitor(liveSources());
    return *engine;
}

void InfraMonitor::start()
{
    if (std::exchange(m_isStarted, true))
        return;
    load();
    // Set after load(), so that filling the states from the files does not ask for them to be
    // saved again.
    states.savedStatusChanged = [this] { scheduleStatusSave(); };
    observe(this, m_sources.isOnline, [this](bool isOnline) { handlePathUpdate(isOnline); });
    onChange(this, m_sources.isSuspended, [this](bool isSuspended) {
        if (!isSuspended)
            handleWake();
    });
    // Due times stay as they are. The new stretch applies to each monitor when it next falls due.
    onChange(this, m_sources.isLowPowerMode, [this](bool) { restartLoop(); });
    observe(this, [this] { return downCount(); }, m_sources.setBadge);
    // If the network is already known to be off, the loop ends after its first sleep, and
    // handlePathUpdate() starts it again on reconnecting.
    scheduleAll(delayAfterStart);
    refreshNotificationStatus();
}

Task<> InfraMonitor::refreshNotificationStatus()
{
    // Taken before the wait and checked after it, before any member is touched, as the engine may
    // be gone by then.
    const RunToken token = m_lifetime.token();
    const NotificationStatus status = co_await m_sources.notificationStatus();
    if (!token.isStale())
        notificationStatus = status;
}

void InfraMonitor::load()
{
    MonitorList list;
    try {
        list = m_store->loadConfig();
    } catch (const Error& error) {
        storageProblem = error.errorDescription();
        // Kept apart from storageProblem, which the monitor page may clear while the list is still
        // unread.
        m_unreadListReason = error.errorDescription();
    }
    // There must be a group from here on: monitors whose group is missing move to the first one.
    // group() looks in the property, so groups is set before that loop.
    if (list.groups.isEmpty())
        list.groups.append({.name = "My Services"});
    groups = list.groups;
    for (MonitorConfig& monitor : list.monitors) {
        if (!group(monitor.groupID))
            monitor.groupID = list.groups.first().id;
    }
    monitors = list.monitors;

    auto [saved, historyProblem, statusProblem] = m_store->loadStates(list.monitors);
    if (historyProblem)
        storageProblem = storageProblem.value() ? *storageProblem.value() + ' ' + *historyProblem : *historyProblem;
    m_unreadStatusReason = statusProblem.value_or("");
    for (const MonitorConfig& monitor : monitors.value()) {
        // Paused monitors are left out, since their status follows from the list and not from the
        // file.
        if (statusProblem && isActive(monitor))
            m_unknownStatus.insert(monitor.id);
        MonitorState state = saved.take(monitor.id);
        state.trimHistory(m_clock.now());
        state.slow = state.slow && monitor.hasSlowLimit();
        if (!isActive(monitor))
            state.status = MonitorStatus::paused;
        // A monitor that was down resumes with the full count, 3 if failuresBeforeAlert is 3, and
        // keeps the time since when. Pausing is settled first, so a paused monitor loses that time
        // like the others.
        if (state.status == MonitorStatus::down)
            state.failures = monitor.failuresBeforeAlert;
        else
            state.since.reset();
        states.set(monitor.id, std::move(state));
    }
}

std::optional<InfraMonitor::UnknownStatus> InfraMonitor::unknownStatus() const
{
    UnknownStatus unknown{m_unreadStatusReason};
    // Going through the list rather than the set gives display order, and passes over monitors
    // deleted or paused since the start.
    for (const MonitorConfig& monitor : monitors.value()) {
        if (m_unknownStatus.contains(monitor.id) && isActive(monitor))
            unknown.monitors.append(monitor);
    }
    return unknown.monitors.isEmpty() ? std::nullopt : std::optional(unknown);
}

std::optional<QString> InfraMonitor::unreadList() const
{
    // The reason itself is not cleared; the store decides whether it still holds.
    return m_store->isConfigUnreadable() ? m_unreadListReason : std::nullopt;
}

void InfraMonitor::saveConfig(std::optional<QByteArray> file)
{
    // Before the load, this would replace the stored list with a part of it.
    if (!m_isStarted)
        return;
    try {
        // configSaver() returns a job, which the last parentheses run at once on this thread.
        m_store->configSaver(file ? std::move(*file) : MonitorList{groups, monitors}.configFile())();
    } catch (const Error& error) {
        storageProblem = error.errorDescription();
    }
}

void InfraMonitor::scheduleHistorySave()
{
    // A wait under way is not pushed back by later results: with results at 0 and 40 seconds, the
    // newest are saved about 50 seconds after the first. Otherwise frequent checks could put off
    // the save for ever.
    if (!m_pendingSave)
        m_clock.after(
            historySaveDelay, m_pendingSave.emplace().token(), [this] { saveHistory(Save::inBackground); },
            historySaveTiming);
    if (!m_pendingNewResults)
        m_clock.after(
            newResultsSaveDelay, m_pendingNewResults.emplace().token(), [this] { saveNewResults(); },
            newResultsSaveTiming);
}

// Of the monitors in the list, which alone have states, in one pass: with 100,000 of them, each visit of a state costs.
// The histories are shared with the states until a state changes.
void InfraMonitor::takeSnapshot(StateFiles::Statuses* statuses, StateFiles::Histories* histories) const
{
    // Either pointer may be null, and that part is then skipped.
    const size_t count = monitors.value().size();
    if (statuses)
        statuses->reserve(count);
    if (histories)
        histories->reserve(count);
    states.forEach([&](const QUuid& id, const MonitorState& state) {
        if (statuses)
            statuses->emplace_back(id, StateFiles::savedStatus(state));
        if (histories)
            histories->push_back({id, state.history});
    });
}

std::optional<QString> InfraMonitor::saveHistory(Save when)
{
    // The whole save covers what both waits were for. Left set, they would keep
    // scheduleHistorySave() from starting new ones.
    m_pendingSave.reset();
    m_pendingNewResults.reset();
    // Before start() the states have not been loaded, so there is nothing to save but an empty
    // snapshot.
    if (!m_isStarted)
        return std::nullopt;
    // The session ends: a list that is still to be written in the background goes first.
    if (when == Save::immediately)
        m_store->finishSavingConfig();
    StateFiles::Statuses statuses;
    StateFiles::Histories histories;
    takeSnapshot(&statuses, &histories);
    auto save = m_store->stateSaver(std::move(statuses), std::move(histories));
    if (when == Save::inBackground) {
        // The outcome is not known yet, so nothing is returned here; a failure reaches the user
        // through storageProblem.
        writeInBackground(std::move(save), Job::whole);
        return std::nullopt;
    }
    try {
        save();
    } catch (const Error& error) {
        return error.errorDescription();
    }
    return std::nullopt;
}

void InfraMonitor::saveNewResults()
{
    // Only this wait ends. The one for the whole history runs on.
    m_pendingNewResults.reset();
    StateFiles::Histories histories;
    takeSnapshot(nullptr, &histories);
    writeInBackground(m_store->newResultsSaver(std::move(histories)), Job::part);
}

void InfraMonitor::scheduleStatusSave()
{
    if (m_isStarted && !m_pendingStatus)
        m_clock.after(0, m_pendingStatus.emplace().token(), [this] { saveStatus(); });
}

Task<> InfraMonitor::saveStatus()
{
    // Cleared first, so that a change during the write can schedule another call, which then only
    // marks the status as stale.
    m_pendingStatus.reset();
    if (std::exchange(m_isWritingStatus, true)) {
        m_isStatusStale = true;
        co_return;
    }
    const RunToken token = m_lifetime.token();
    do {
        // Cleared before the snapshot, so a change after it causes another round. Ten changes
        // during one write still cost only one more.
        m_isStatusStale = false;
        StateFiles::Statuses statuses;
        takeSnapshot(&statuses, nullptr);
        co_await writeInBackground(m_store->statusSaver(std::move(statuses)), Job::part);
        // Checked before the loop condition, which reads a member.
        if (token.isStale())
            co_return;
    } while (m_isStatusStale);
    m_isWritingStatus = false;
}

// A disk that stays full is told of once, not at every save.
Task<> InfraMonitor::writeInBackground(std::function<void()> job, Job kind)
{
    const RunToken token = m_lifetime.token();
    std::optional<QString> problem;
    try {
        // An Error from the job is thrown here. It is caught in this method, so saveStatus() goes
        // on to clear its flag after a failed write too.
        co_await stateWriter().run(std::move(job));
    } catch (const Error& error) {
        problem = error.errorDescription();
    }
    if (token.isStale())
        co_return;
    if (!problem) {
        // A part that succeeds says nothing about the rest. Clearing the set then would report the
        // same problem again at the next failed whole save.
        if (kind == Job::whole)
            m_stateSaveProblems.clear();
    } else if (!m_stateSaveProblems.contains(*problem)) {
        m_stateSaveProblems.insert(*problem);
        storageProblem = problem;
    }
}

void InfraMonitor::handlePathUpdate(bool isSatisfied)
{
    // A repeated report changes nothing, and so does not start the grace period again.
    if (isSatisfied == online)
        return;
    online = isSatisfied;
    // What the last probe found belongs to the connection before this change.
    m_lastProbe.reset();
    if (isSatisfied) {
        // Set along with the due times, because startDueChecks() runs no check before this moment,
        // whatever a monitor's own due time.
        m_resumeAt = m_clock.bootTime() + graceAfterReconnecting;
        return scheduleAll(graceAfterReconnecting);
    }
    m_scheduler.stop();
    resetFailures();
    for (const MonitorConfig& monitor : monitors.value()) {
        if (isActive(monitor))
            states.modify(monitor.id, [](MonitorState& state) { state.startWaiting(); });
    }
}

void InfraMonitor::handleWake()
{
    // The latest event decides: a wake at 100 sets 125, but a reconnection at 103 then sets 118.
    m_resumeAt = m_clock.bootTime() + graceAfterWaking;
    resetFailures();
    scheduleAll(graceAfterWaking);
}

// Failures from before an interruption are not added to those after it. The status stays as it is,
// so a monitor that is down remains down here.
void InfraMonitor::resetFailures()
{
    ++m_interruptions;
    // They are checked again with all others when the network is back.
    m_setAside.clear();
    for (const MonitorConfig& monitor : monitors.value()) {
        if (state(monitor.id).failures != 0)
            states.modify(monitor.id, [](MonitorState& state) { state.failures = 0; });
    }
}

void InfraMonitor::makeDueSoon(const QUuid& id, double latest)
{
    // With latest at 5, the check falls due 1 to 5 seconds from now; latest must be above 1. This
    // does not wake the loop, which may be in a longer sleep.
    m_nextDue[id] = m_clock.bootTime() + 1 + QRandomGenerator::global()->bounded(latest - 1);
}

void InfraMonitor::scheduleAll(double delay)
{
    const double due = m_clock.bootTime() + delay;
    for (const MonitorConfig& monitor : monitors.value()) {
        if (isActive(monitor))
            m_nextDue[monitor.id] = due;
    }
    restartLoop();
}

void InfraMonitor::restartLoop()
{
    schedulerLoop(m_scheduler.start());
}

Task<> InfraMonitor::schedulerLoop(RunToken token)
{
    // The first pass comes without delay; later ones wait for the earliest due time, but at least
    // a second. With checks due at 130 and 160, the loop at 100 sleeps for 30 seconds.
    for (double wait = 0; co_await m_clock.sleep(wait, token, schedulerTiming(wait)) && online;) {
        startDueChecks();
        // An empty schedule has no earliest time to read, so the loop ends until restartLoop() is
        // called.
        if (m_nextDue.isEmpty())
            break;
        wait = std::max(*std::min_element(m_nextDue.cbegin(), m_nextDue.cend()) - m_clock.bootTime(), 1.0);
    }
}

void InfraMonitor::startDueChecks()
{
    constexpr double timerSlack = 0.1;
    const double now = m_clock.bootTime();
    const double stretch = m_sources.isLowPowerMode() ? 2 : 1;
    // A copy, so that the loop is not disturbed if the list changes while checks are started.
    const QList<MonitorConfig> candidates = monitors;
    for (const MonitorConfig& monitor : candidates) {
        const auto due = m_nextDue.find(monitor.id);
        if (due == m_nextDue.end())
            continue;
        // A monitor that is no longer active leaves the schedule here, when a pass comes upon it.
        if (!isActive(monitor)) {
            m_nextDue.erase(due);
            setStatus(monitor.id, MonitorStatus::paused);
        } else if (*due <= now + lookAhead) {
            *due = now + monitor.boundedInterval() * stretch;
            // The slack lets through a timer that fires slightly early. Before m_resumeAt the
            // check is passed over, and the monitor waits for its next due time.
            if (now + timerSlack >= m_resumeAt)
                runCheck(monitor);
        }
    }
}

} // namespace pelorin
