#pragma once

#include "infra-monitor/CheckHistory.h"

namespace pelorin {

enum class MonitorStatus { pending, up, down, paused, waiting };

// The live state of one monitor. Cheap to copy.
struct MonitorState {
    MonitorStatus status = MonitorStatus::pending;
    CheckHistory history;
    // Failed checks in a row.
    qint64 failures = 0;
    // The start of the current up or down period.
    std::optional<QDateTime> since;
    // While waiting: it was down before, and that outage, begun at since, lasts until a check ends it.
    bool wasDown = false;
    // During an outage: the webhook that its down alert reached, or empty. Unknown for an outage from before a start
    // whose file does not say.
    std::optional<QString> downDeliveredTo;
    // Only while the very first check runs.
    bool checking = false;
    std::optional<double> uptime24h;
    bool slow = false;
    qint64 slowCount = 0;
    std::optional<QDateTime> certExpiry;
    std::optional<QDateTime> certCheckedAt;
    std::optional<QDateTime> certWarnedFor;

    // Down, or waiting in the middle of an outage.
    bool isInOutage() const { return status == MonitorStatus::down || (status == MonitorStatus::waiting && wasDown); }
    // Without an alert: a check decides what happens to the outage, if any.
    void startWaiting();

    // Whole days, negative once the certificate has expired.
    std::optional<qint64> certDaysLeft(const QDateTime& now = QDateTime::currentDateTimeUtc()) const;
    // Keeps the last 24 hours and brings uptime24h up to date.
    void trimHistory(const QDateTime& now);

    bool operator==(const MonitorState&) const = default;
};

} // namespace pelorin
