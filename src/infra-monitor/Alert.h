#pragma once

#include "infra-monitor/MonitorConfig.h"
#include "infra-monitor/Webhook.h"
#include "platform/Notifications.h"

#include <QDateTime>

namespace pelorin {

// What is said about one change of a monitor, on the desktop and to a webhook.
struct Alert {
    Notification notification;
    Webhook::Event event;

    static Alert down(const MonitorConfig&, const std::optional<QString>& message);
    static Alert up(const MonitorConfig&, std::optional<double> secondsDown);
    static Alert slow(const MonitorConfig&, double ms);
    static Alert backToNormal(const MonitorConfig&, std::optional<double> ms);
    static Alert certificate(const MonitorConfig&, const QDateTime& expiry, qint64 daysLeft);

    // With the group's name at the end of every text.
    Alert inGroup(const QString& name) const;
};

} // namespace pelorin
