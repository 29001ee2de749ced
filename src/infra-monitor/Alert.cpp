#include "infra-monitor/Alert.h"

#include "infra-monitor/MonitorTexts.h"

namespace pelorin {

namespace {

Alert about(const MonitorConfig& monitor, const QString& news, const QString& body)
{
    const QString name = monitor.displayName();
    return {{name + news, body}, {.monitor = name, .kind = label(monitor.kind), .target = monitor.target}};
}

QString certificateStatus(qint64 daysLeft, const QString& date)
{
    if (daysLeft < 0)
        return "expired " + date;
    if (daysLeft == 0)
        return "expires today";
    return "expires in " + QString::number(daysLeft) + (daysLeft == 1 ? " day" : " days");
}

} // namespace

Alert Alert::down(const MonitorConfig& monitor, const std::optional<QString>& message)
{
    Alert alert = about(monitor, " is down", message ? monitor.target + ": " + *message : monitor.target);
    alert.event.down = true;
    alert.event.message = message;
    return alert;
}

Alert Alert::up(const MonitorConfig& monitor, std::optional<double> secondsDown)
{
    if (!secondsDown)
        return about(monitor, " is back up", monitor.target);
    Alert alert = about(monitor, " is back up", "Down for " + durationText(*secondsDown));
    alert.event.downtimeSeconds = qint64(std::max(*secondsDown, 0.0));
    return alert;
}

Alert Alert::slow(const MonitorConfig& monitor, double ms)
{
    const QString time = formatResponseTime(ms);
    const QString limit = formatResponseTime(double(monitor.slowMs.value_or(0)));
    Alert alert = about(monitor, " is slow", time + " (limit " + limit + ") · " + monitor.target);
    alert.event.warning = {"slow", "🟠 " + alert.event.monitor + " is slow: " + time + ", limit " + limit + ": " +
                                       monitor.target};
    return alert;
}

Alert Alert::backToNormal(const MonitorConfig& monitor, std::optional<double> ms)
{
    Alert alert = about(monitor, " is responding normally",
                        ms ? formatResponseTime(*ms) + " · " + monitor.target : monitor.target);
    alert.event.warning = {"slow_recovered",
                           "🟢 " + alert.event.monitor + " is responding normally again: " + monitor.target};
    return alert;
}

Alert Alert::certificate(const MonitorConfig& monitor, const QDateTime& expiry, qint64 daysLeft)
{
    const QString date = abbreviatedDate(expiry);
    const QString status = certificateStatus(daysLeft, date);
    Alert alert = about(monitor, ": certificate " + status, monitor.target + " · renew before " + date);
    alert.event.warning = {"certificate", "⚠️ " + alert.event.monitor + ": SSL certificate " + status + " (" + date +
                                              "): " + monitor.target};
    return alert;
}

Alert Alert::inGroup(const QString& name) const
{
    Alert alert = *this;
    alert.notification.body += " · " + name;
    alert.event.group = name;
    if (alert.event.warning)
        alert.event.warning->text += " · " + name;
    return alert;
}

} // namespace pelorin
