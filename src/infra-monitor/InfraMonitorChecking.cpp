// Running a check, and what its result does to the monitor's state.

#include "infra-monitor/InfraMonitor.h"

#include "core/Strings.h"
#include "infra-monitor/Alert.h"

namespace pelorin {

namespace {

// In seconds.
constexpr double internetProbeLifetime = 30;
constexpr qint64 certificateLifetime = 6 * 3600;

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
    const double runBegan = m_clock.bootTime();
    const QDateTime runBeganAt = m_clock.now();

    const CheckResult result = co_await m_sources.check(checked);
    if (token.isStale())
        co_return;
    if (isFirst)
        states.modify(id, [](MonitorState& state) { state.checking = false; });

    // The check itself may have waited for its turn among many before it began.
    const double checkBegan =
        std::clamp(runBegan + double(runBeganAt.msecsTo(result.date)) / 1000, runBegan, m_clock.bootTime());
    bool counts = result.ok || checked.isInternetCheck() || co_await internetReachable(checkBegan);
    if (token.isStale())
        co_return;
    if (counts && !result.ok) {
        // A link that has just gone makes checks fail at once, before its loss has been reported.
        co_await m_sources.pathSettled();
        if (token.isStale())
            co_return;
        counts = m_sources.isOnline();
    }
    const MonitorConfig current = monitor(id).value_or(checked);
    // A check that was cut off by sleep or by the loss of the network says nothing about the service.
    const bool wasCutOff = !result.ok && interruptions != m_interruptions;
    if (!counts && isActive(current))
        states.modify(id, [](MonitorState& state) { state.startWaiting(); });
    else if (counts && !wasCutOff)
        record(result, current);

    if (result.ok && current.watchesCertificate())
        co_await refreshCertificate(current, token);
    if (!token.isStale())
        m_inFlight.erase(id);
}

// A failure counts only when a probe that began after the check found the internet reachable: an older answer may
// be from before the cut. An answer stays good for the checks that began before it, for a while, so that one probe
// serves a crowd of failures; the checks of a monitor that keeps failing begin after it, and so probe afresh.
Task<bool> InfraMonitor::internetReachable(double checkBegan)
{
    if (m_lastProbe && m_lastProbe->startedAt >= checkBegan &&
        m_clock.bootTime() - m_lastProbe->startedAt < internetProbeLifetime)
        co_return isInternetTrusted(checkBegan);
    const ProbeWait& wait = m_awaitingProbe.emplace_back(checkBegan);
    const Completion<bool> answer = wait.answer;
    if (!std::exchange(m_isProbing, true))
        refreshInternetState();
    co_await answer;
    co_return isInternetTrusted(checkBegan);
}

// A check that ran while the internet was found cut off, or soon after, may have failed for that alone: a time-out
// that began during a cut can end after it.
bool InfraMonitor::isInternetTrusted(double checkBegan) const
{
    return m_lastProbe && m_lastProbe->isReachable && m_internetLostAt < checkBegan - internetProbeLifetime;
}

// One probe answers every check that began before it and has failed meanwhile.
Task<> InfraMonitor::refreshInternetState()
{
    const RunToken token = m_lifetime.token();
    while (!m_awaitingProbe.empty()) {
        const double startedAt = m_clock.bootTime();
        const bool isReachable = co_await m_sources.probeInternet();
        if (token.isStale())
            co_return;
        m_lastProbe = InternetProbe{startedAt, isReachable};
        if (!isReachable)
            m_internetLostAt = std::max(m_internetLostAt, startedAt);
        std::vector<Completion<bool>> answered;
        std::erase_if(m_awaitingProbe, [&](const ProbeWait& wait) {
            if (wait.checkBegan > startedAt)
                return false;
            answered.push_back(wait.answer);
            return true;
        });
        for (const Completion<bool>& answer : answered) {
            answer.resolve(isReachable);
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
            raise(Alert::down(monitor, result.message), monitor);
        } else if (state.status != up) {
            state.status = pending;
        }
        state.wasDown = false;
    });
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

void InfraMonitor::raise(const Alert& alert, const MonitorConfig& monitor)
{
    const auto owner = group(monitor.groupID);
    if (!owner)
        return;
    const auto [notification, event] = alert.inGroup(owner->name);
    if (owner->notify)
        m_sources.postNotification(notification);
    const QString url = trimmedOfSpaces(owner->webhookURL);
    if (!url.isEmpty()) {
        postWebhook(event, url, monitor.id);
    } else if (event.down) {
        Completion<bool> isDelivered;
        isDelivered.resolve(false);
        m_downPosts.insert_or_assign(monitor.id, DownPost{url, isDelivered});
    }
}

// Posted once, never again. A receiver that missed an outage's start hears nothing of its end, since an "up" alone
// would tell of an outage it never knew.
Task<> InfraMonitor::postWebhook(Webhook::Event event, QString url, QUuid monitorID)
{
    const RunToken token = m_lifetime.token();
    const bool isUp = !event.down && !event.warning && !event.isTest;
    if (isUp) {
        if (const auto down = m_downPosts.find(monitorID); down != m_downPosts.end()) {
            const DownPost post = down->second;
            m_downPosts.erase(down);
            const bool isDelivered = co_await post.isDelivered;
            if (token.isStale() || !isDelivered || post.url != url)
                co_return;
        }
    }
    if (!event.down) {
        co_await m_sources.sendWebhook(std::move(event), url);
        co_return;
    }
    const Completion<bool> isDelivered;
    m_downPosts.insert_or_assign(monitorID, DownPost{url, isDelivered});
    const std::optional<QString> problem = co_await m_sources.sendWebhook(std::move(event), url);
    isDelivered.resolve(!problem);
}

} // namespace pelorin
