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

    const CheckResult result = co_await m_sources.check(checked);
    if (token.isStale())
        co_return;
    if (isFirst)
        states.modify(id, [](MonitorState& state) { state.checking = false; });

    const bool counts = result.ok || checked.isInternetCheck() || co_await internetReachable();
    if (token.isStale())
        co_return;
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

Task<bool> InfraMonitor::internetReachable()
{
    if (m_clock.bootTime() - m_internetCheckedAt < internetProbeLifetime)
        co_return bool(m_isInternetOK);
    Completion<bool> answer;
    m_awaitingProbe.push_back(answer);
    if (!std::exchange(m_isProbing, true))
        refreshInternetState();
    co_return co_await answer;
}

// One probe answers every check that has failed meanwhile.
Task<> InfraMonitor::refreshInternetState()
{
    const RunToken token = m_lifetime.token();
    const bool isOK = co_await m_sources.probeInternet();
    if (token.isStale())
        co_return;
    m_isInternetOK = isOK;
    m_internetCheckedAt = m_clock.bootTime();
    m_isProbing = false;
    for (const Completion<bool>& answer : std::exchange(m_awaitingProbe, {})) {
        answer.resolve(isOK);
        // A thousand alerts in one turn of the event loop would freeze the window.
        Completion<bool> nextTurn;
        nextTurn.resolve(true);
        co_await nextTurn;
    }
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
    if (!trimmedOfSpaces(owner->webhookURL).isEmpty())
        m_sources.sendWebhook(event, owner->webhookURL);
}

} // namespace pelorin
