/*
 * Turns a snapshot of a monitor, its state and the time into the colours and texts of a row. The
 * methods store nothing and measure ages from now, not from a clock, so the parts of one reading
 * agree. A pause, whether of the monitor or its group, stands in for the stored status when a
 * colour or word is picked.
 */
#include "infra-monitor/views/MonitorReading.h"

#include "core/Strings.h"
#include "infra-monitor/MonitorTexts.h"

namespace pelorin {

namespace {

double secondsBetween(const QDateTime& earlier, const QDateTime& later)
{
    return double(earlier.msecsTo(later)) / 1000;
}

} // namespace

Tint MonitorReading::statusColor() const
{
    // isSlow holds only for a monitor that is up and not paused, so this orange replaces nothing
    // but the green.
    if (isSlow())
        return Tint::orange;
    switch (isPaused() ? MonitorStatus::paused : state.status) {
    case MonitorStatus::pending: return Tint::orange;
    case MonitorStatus::up: return Tint::green;
    case MonitorStatus::down: return Tint::red;
    case MonitorStatus::paused:
    case MonitorStatus::waiting: return Tint::gray;
    }
    Q_UNREACHABLE();
}

Tint MonitorReading::statusTextColor() const
{
    if (!isPaused() && state.status == MonitorStatus::down)
        return Tint::red;
    return isSlow() ? Tint::orange : Tint::primary;
}

QString MonitorReading::statusText() const
{
    // Comes before the pause, so a first check under way is named even if the monitor has been
    // paused.
    if (state.checking && state.history.isEmpty())
        return "Checking…";
    if (isSlow())
        return "Slow";
    const auto withDuration = [this](const QString& word) {
        return state.since ? word + ' ' + durationText(secondsBetween(*state.since, now)) : word;
    };
    switch (isPaused() ? MonitorStatus::paused : state.status) {
    case MonitorStatus::pending: return state.history.isEmpty() ? "Waiting for first check" : "Retrying…";
    case MonitorStatus::up: return withDuration("Up");
    case MonitorStatus::down: return withDuration("Down");
    case MonitorStatus::waiting: return "Waiting for network";
    case MonitorStatus::paused: return "Paused";
    }
    Q_UNREACHABLE();
}

QString MonitorReading::responseTimeText() const
{
    const auto newest = state.history.newest();
    // One decimal below 10 ms, none from there on: "4.2 ms", but "42 ms". A failed newest check
    // gives no time, even if one was measured.
    return newest && newest->ok && newest->ms ? fixed(*newest->ms, *newest->ms < 10 ? 1 : 0) + " ms" : noValue;
}

QString MonitorReading::uptimeText() const
{
    // The qualifier is needed, as the member of the same name hides the free function.
    return state.uptime24h ? pelorin::uptimeText(*state.uptime24h) : noValue;
}

QString MonitorReading::detailText() const
{
    const auto newest = state.history.newest();
    if (!newest)
        return "Every " + intervalText(monitor.interval);
    if (!newest->ok && newest->message)
        return *newest->message;
    if (isSlow() && monitor.hasSlowLimit())
        return "Over " + formatResponseTime(double(*monitor.slowMs)) + " limit";
    // At least one second, also when the clock was set back and the difference is negative.
    return "Checked " + durationText(std::max(1.0, secondsBetween(newest->date, now))) + " ago";
}

QString MonitorReading::spokenText() const
{
    QStringList figures{statusText(), detailText()};
    if (const QString time = responseTimeText(); time != noValue)
        figures.append(time);
    if (const QString uptime = uptimeText(); uptime != noValue)
        figures.append("uptime " + uptime);
    if (const auto badge = certificateBadge())
        figures.append(badge->text);
    return monitor.displayName() + ", " + monitor.target + ": " + figures.join(", ");
}

std::optional<CertificateBadge> MonitorReading::certificateBadge() const
{
    const auto daysLeft = state.certDaysLeft(now);
    if (!daysLeft || !monitor.watchesCertificate())
        return std::nullopt;
    // The limit itself counts: with 14 days set, 14 left is due and 15 isn't.
    const bool isDue = *daysLeft <= monitor.certificateWarningDays();
    return CertificateBadge{
        .text = *daysLeft < 0 ? "Cert expired" : QString("Cert %1 d").arg(*daysLeft),
        .symbol = isDue ? "lock.trianglebadge.exclamationmark" : "lock",
        .tint = isDue ? Tint::orange : Tint::tertiary,
        .help = "SSL certificate valid until " + abbreviatedDate(*state.certExpiry),
    };
}

} // namespace pelorin
