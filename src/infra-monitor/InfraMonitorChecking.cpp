// Running a check, and what its result does to the monitor's state.

#include "infra-monitor/InfraMonitor.h"

#include "core/Strings.h"
#include "infra-monitor/Alert.h"

namespace pelorin {

namespace {

// In seconds.
constexpr double internetProbeLifetime = 30;
constexpr qint64 certificateLifetime = 6 * 3600;
// While checks are set aside, the probe runs after these many seconds, twice as many each time up to the longest.
constexpr double firstProbeWhileSetAside = 5;
constexpr double longestProbeWhileSetAside = 30;
// A way that keeps losing packets stays unsteady for hours, as it may on a crowded mobile link: a service that has
// stayed silent all this while, though the internet answered, is told of.
constexpr double longestWaitOnLoss = 120;

} // namespace

void InfraMonitor::checkNow(const QUuid& id)
{
    if (const auto found = monitor(id))
        runCheck(*found);
}

Task<> InfraMonitor::runCheck(MonitorConfig checked)
{
    const QUuid id = checked.id;
    if (m_inFlight.contains(id))
        co_return;
    const RunToken token = m_inFlight[id].token();
    const int interruptions = m_interruptions;
    const bool isFirst = state(id).history.isEmpty();
    if (isFirst)
        states.modify(id, [](MonitorState& state) { state.checking = true; });

    CheckResult result;
    Verdict verdict = Verdict::tryAgain;
    for (Attempt attempt = Attempt::first; verdict == Verdict::tryAgain; attempt = Attempt::second) {
        checked = monitor(id).value_or(checked);
        const double runBegan = m_clock.bootTime();
        const QDateTime runBeganAt = m_clock.now();
        result = co_await m_sources.check(checked);
        if (token.isStale())
            co_return;
        noteAnswer(result);
        // The check itself may have waited for its turn among many before it began.
        const double checkBegan =
            std::clamp(runBegan + double(runBeganAt.msecsTo(result.date)) / 1000, runBegan, m_clock.bootTime());
        verdict = co_await judge(result, checked, checkBegan, attempt, token);
        if (token.isStale())
            co_return;
    }
    if (isFirst)
        states.modify(id, [](MonitorState& state) { state.checking = false; });

    const MonitorConfig current = monitor(id).value_or(checked);
    // A check that was cut off by sleep or by the loss of the network says nothing about the service.
    const bool wasCutOff = !result.ok && interruptions != m_interruptions;
    if (verdict == Verdict::countsDespiteLoss) {
        result.message = result.message.value_or("No answer") + " while the network was losing packets";
        verdict = Verdict::counts;
    }
    if (verdict != Verdict::setAside)
        m_waitingOnLossSince.remove(id);
    if (verdict == Verdict::setAside && isActive(current)) {
        states.modify(id, [](MonitorState& state) { state.startWaiting(); });
        setAside(id);
    } else if (verdict == Verdict::counts && !wasCutOff) {
        record(result, current);
    }

    if (result.ok && current.watchesCertificate())
        co_await refreshCertificate(current, token);
    if (!token.isStale())
        m_inFlight.erase(id);
}

// An answer of the service counts at once. A silence counts only when the internet was found reachable just before
// the check began and again after it failed, with no cut found in between: a check that began in a cut, or just
// before one, may time out after it has ended, when a probe finds nothing amiss. So a silence is first tried again,
// once a probe has found the internet reachable. A way that drops packets says nothing of the service either, until
// the silence has lasted for long while the internet kept answering.
Task<InfraMonitor::Verdict> InfraMonitor::judge(CheckResult result, MonitorConfig checked, double checkBegan,
                                                Attempt attempt, RunToken token)
{
    if (result.ok)
        co_return Verdict::counts;
    bool isLossy = false;
    if (result.failure == CheckResult::Failure::silence && !checked.isInternetCheck()) {
        const Reachability way = co_await internetReachable(checkBegan);
        if (token.isStale())
            co_return Verdict::setAside;
        if (way == Reachability::unreachable) {
            m_waitingOnLossSince.remove(checked.id);
            co_return Verdict::setAside;
        }
        if (way == Reachability::unsteady) {
            if (!m_waitingOnLossSince.contains(checked.id))
                m_waitingOnLossSince.insert(checked.id, checkBegan);
            const double since = m_waitingOnLossSince.value(checked.id);
            if (m_clock.bootTime() - since < longestWaitOnLoss)
                co_return Verdict::setAside;
            isLossy = true;
        } else if (const auto since = m_waitingOnLossSince.find(checked.id);
                   since != m_waitingOnLossSince.end() && m_clock.bootTime() - *since >= longestWaitOnLoss) {
            // A silence that outlasted the loss is told as one, also where a probe between its tries got through.
            isLossy = true;
        }
        if (attempt == Attempt::first)
            co_return Verdict::tryAgain;
        if ((isLossy ? m_internetCutAt : m_internetLostAt) >= checkBegan)
            co_return Verdict::setAside;
    }
    // A link that has just gone makes checks fail at once, before its loss has been reported.
    co_await m_sources.pathSettled();
    if (!token.isStale() && !m_sources.isOnline())
        co_return Verdict::setAside;
    co_return isLossy ? Verdict::countsDespiteLoss : Verdict::counts;
}

// A failure counts only when a probe that began after the check found the internet reachable: an older answer may
// be from before the cut. An answer stays good for the checks that began before it, for a while, so that one probe
// serves a crowd of failures; the checks of a monitor that keeps failing begin after it, and so probe afresh.
Task<Reachability> InfraMonitor::internetReachable(double checkBegan)
{
    // Not one that began with the check: a second try begins as soon as the probe of the first ends.
    if (m_lastProbe && m_lastProbe->startedAt > checkBegan &&
        m_clock.bootTime() - m_lastProbe->startedAt < internetProbeLifetime)
        co_return m_lastProbe->way;
    const ProbeWait& wait = m_awaitingProbe.emplace_back(checkBegan);
    const Completion<Reachability> answer = wait.answer;
    if (!std::exchange(m_isProbing, true))
        refreshInternetState();
    co_return co_await answer;
}

// One probe answers every check that began before it and has failed meanwhile.
Task<> InfraMonitor::refreshInternetState()
{
    const RunToken token = m_lifetime.token();
    while (!m_awaitingProbe.empty()) {
        const double startedAt = m_clock.bootTime();
        const Reachability way = co_await m_sources.probeInternet(m_answeringServers);
        if (token.isStale())
            co_return;
        m_lastProbe = InternetProbe{startedAt, way};
        if (way != Reachability::steady)
            m_internetLostAt = std::max(m_internetLostAt, startedAt);
        if (way == Reachability::unreachable)
            m_internetCutAt = std::max(m_internetCutAt, startedAt);
        if (way == Reachability::steady)
            checkSetAsideAgain();
        std::vector<Completion<Reachability>> answered;
        std::erase_if(m_awaitingProbe, [&](const ProbeWait& wait) {
            if (wait.checkBegan > startedAt)
                return false;
            answered.push_back(wait.answer);
            return true;
        });
        for (const Completion<Reachability>& answer : answered) {
            answer.resolve(way);
            // A thousand alerts in one turn of the event loop would freeze the window.
            Completion<bool> nextTurn;
            nextTurn.resolve(true);
            co_await nextTurn;
            if (token.isStale())
                co_return;
        }
    }
    m_isProbing = false;
}

void InfraMonitor::noteAnswer(const CheckResult& result)
{
    constexpr qsizetype mostServers = 4;
    if (!result.answeredFrom)
        return;
    m_answeringServers.removeOne(*result.answeredFrom);
    m_answeringServers.prepend(*result.answeredFrom);
    if (m_answeringServers.size() > mostServers)
        m_answeringServers.removeLast();
}

void InfraMonitor::setAside(const QUuid& id)
{
    m_setAside.insert(id);
    if (!std::exchange(m_isWatchingInternet, true))
        watchForInternet(m_lifetime.token());
}

// Until the internet is found reachable again, more often than the checks of most monitors fall due.
Task<> InfraMonitor::watchForInternet(RunToken token)
{
    for (double wait = firstProbeWhileSetAside; !m_setAside.isEmpty();
         wait = std::min(2 * wait, longestProbeWhileSetAside)) {
        if (!co_await m_clock.sleep(wait, token))
            co_return;
        // A probe that finds it reachable checks them again.
        co_await internetReachable(m_clock.bootTime());
        if (token.isStale())
            co_return;
    }
    if (!token.isStale())
        m_isWatchingInternet = false;
}

// Due at once, so that an outage that a cut hid is told of soon after the cut.
void InfraMonitor::checkSetAsideAgain()
{
    if (m_setAside.isEmpty() || !online || m_clock.bootTime() < m_resumeAt)
        return;
    for (const QUuid& id : std::exchange(m_setAside, {})) {
        // A check that is under way decides as well.
        if (m_nextDue.contains(id) && !m_inFlight.contains(id))
            m_nextDue[id] = m_clock.bootTime();
    }
    restartLoop();
}

void InfraMonitor::record(const CheckResult& result, const MonitorConfig& monitor)
{
    using enum MonitorStatus;
    const QDateTime now = m_clock.now();
    states.modify(monitor.id, [&](MonitorState& state) {
        state.history.append(result);
        state.trimHistory(now);
        // A monitor checked by hand while it or its group is paused shows the reading, but stays paused: the user
        // asked for quiet, and a paused row that counted as down would raise the badge and send alerts.
        if (!isActive(monitor))
            return;
        const auto become = [&](MonitorStatus status) {
            state.status = status;
            state.since = result.date;
        };
        if (result.ok) {
            state.failures = 0;
            detectSlowness(state, result, monitor);
            if (state.isInOutage()) {
                const auto seconds =
                    state.since ? std::optional(double(state.since->msecsTo(now)) / 1000) : std::nullopt;
                raise(Alert::up(monitor, seconds), monitor);
            }
            if (state.status != up)
                become(up);
            state.wasDown = false;
            return;
        }
        if (state.failures < std::numeric_limits<qint64>::max())
            ++state.failures;
        if (state.isInOutage()) {
            // Waiting only interrupted the outage, of which the user has heard already.
            state.status = down;
        } else if (state.failures >= monitor.failuresBeforeAlert) {
            become(down);
            state.downDeliveredTo = QString();
            raise(Alert::down(monitor, result.message), monitor);
        } else if (state.status != up) {
            state.status = pending;
        }
        state.wasDown = false;
    });
    if (const MonitorStatus status = state(monitor.id).status; status == up || status == down)
        m_unknownStatus.remove(monitor.id);
    scheduleHistorySave();
}

void InfraMonitor::detectSlowness(MonitorState& state, const CheckResult& result, const MonitorConfig& monitor)
{
    const bool isOverLimit = monitor.hasSlowLimit() && result.ms > double(*monitor.slowMs);
    state.slowCount = isOverLimit ? state.slowCount + 1 : 0;
    const bool isSlow = isOverLimit && (state.slow || state.slowCount >= monitor.failuresBeforeAlert);
    if (std::exchange(state.slow, isSlow) != isSlow && monitor.hasSlowLimit() && monitor.alertSlow.value_or(false))
        raise(isSlow ? Alert::slow(monitor, *result.ms) : Alert::backToNormal(monitor, result.ms), monitor);
}

Task<> InfraMonitor::refreshCertificate(MonitorConfig monitor, RunToken token)
{
    const QDateTime now = m_clock.now();
    // A date in the future comes from a clock that has been set back since.
    if (const auto last = state(monitor.id).certCheckedAt; last && std::abs(last->secsTo(now)) <= certificateLifetime)
        co_return;
    states.modify(monitor.id, [&](MonitorState& state) { state.certCheckedAt = now; });
    const auto expiry =
        co_await m_sources.fetchCertificateExpiry(*normalizedURL(monitor.target), monitor.boundedTimeout());
    if (token.isStale() || !expiry)
        co_return;
    states.modify(monitor.id, [&](MonitorState& state) { state.certExpiry = expiry; });
    evaluateCertificate(monitor.id);
    scheduleHistorySave();
}

void InfraMonitor::evaluateCertificate(const QUuid& id)
{
    const auto watched = monitor(id);
    const MonitorState known = state(id);
    const auto daysLeft = known.certDaysLeft(m_clock.now());
    if (!watched || !watched->watchesCertificate() || !daysLeft || *daysLeft > watched->certificateWarningDays() ||
        known.certWarnedFor == known.certExpiry)
        return;
    states.modify(id, [](MonitorState& state) { state.certWarnedFor = state.certExpiry; });
    raise(Alert::certificate(*watched, *known.certExpiry, *daysLeft), *watched);
}

void InfraMonitor::applySettings(const MonitorConfig& monitor)
{
    if (!monitor.hasSlowLimit() && states.contains(monitor.id)) {
        states.modify(monitor.id, [](MonitorState& state) {
            state.slow = false;
            state.slowCount = 0;
        });
    }
    evaluateCertificate(monitor.id);
}

} // namespace pelorin
