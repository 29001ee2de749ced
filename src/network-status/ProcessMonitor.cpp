/*
 * Reads the traffic of processes on a worker pool, sorts it by total rate and publishes the full
 * list along with its first five entries.
 */
#include "network-status/ProcessMonitor.h"

#include "core/SharedSuite.h"
#include "network-status/NetworkDemo.h"
#include "platform/TrafficReport.h"
#include "platform/WorkerPool.h"

namespace pelorin {

ProcessMonitor& ProcessMonitor::shared()
{
    static ProcessMonitor monitor(Clock::system());
    return monitor;
}

Task<ProcessMonitor::Reading> ProcessMonitor::sample()
{
    return WorkerPool::network().run([] {
        const auto text = TrafficReport::processes();
        return text ? Reading(parseProcessLines(*text)) : std::nullopt;
    });
}

Task<> ProcessMonitor::pass()
{
    const RunToken token = lifetime();
    Reading reading = isDemoMode() ? demoProcesses() : co_await m_source();
    // The token was copied before the wait, so this check reads no member of the monitor.
    if (token.isStale())
        co_return;
    isAvailable = reading.has_value();
    // An absent reading leaves the last lists in place and only clears isAvailable.
    if (!reading)
        co_return;
    std::ranges::stable_sort(*reading, std::greater(), [](const ProcessTraffic& one) { return one.up + one.down; });
    all = *reading;
    top = reading->mid(0, 5);
    hasRead = true;
}

} // namespace pelorin
