/*
 * Works out the parts of a monitor's state that depend on the time or on its previous status.
 */
#include "infra-monitor/MonitorState.h"

#include <cmath>

namespace pelorin {

std::optional<qint64> MonitorState::certDaysLeft(const QDateTime& now) const
{
    if (!certExpiry)
        return std::nullopt;
    // Rounds down, not toward zero: 36 hours left gives 1, and an hour past expiry gives -1
    // instead of 0.
    return qint64(std::floor(double(now.msecsTo(*certExpiry)) / 86'400'000));
}

void MonitorState::startWaiting()
{
    // Must come before the new status, which isInOutage() reads. Waiting twice in a row keeps the
    // outage.
    wasDown = isInOutage();
    status = MonitorStatus::waiting;
}

void MonitorState::trimHistory(const QDateTime& now)
{
    history.removeBefore(now.addSecs(-86400));
    uptime24h = history.uptime();
}

} // namespace pelorin
