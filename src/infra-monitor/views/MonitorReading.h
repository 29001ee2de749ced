#pragma once

#include "infra-monitor/MonitorConfig.h"
#include "infra-monitor/MonitorState.h"
#include "kit/Tint.h"

namespace pelorin {

struct CertificateBadge {
    QString text;
    QString symbol;
    Tint tint;
    QString help;

    bool operator==(const CertificateBadge&) const = default;
};

// What a monitor's row says at one moment.
struct MonitorReading {
    MonitorConfig monitor;
    MonitorState state;
    bool groupPaused = false;
    QDateTime now;

    bool isPaused() const { return monitor.paused || groupPaused; }
    bool isDimmed() const { return isPaused() || state.status == MonitorStatus::paused; }
    bool isSlow() const { return !isPaused() && state.status == MonitorStatus::up && state.slow; }

    Tint statusColor() const;
    Tint statusTextColor() const;
    QString statusText() const;
    QString responseTimeText() const;
    QString uptimeText() const;
    QString detailText() const;
    // The row as it is read out: "api, https://api.example: Down 4m, HTTP 404, uptime 98.2%".
    QString spokenText() const;
    std::optional<CertificateBadge> certificateBadge() const;
};

} // namespace pelorin
