#pragma once

#include "network-status/OnDemandMonitor.h"
#include "network-status/ProcessTraffic.h"

#include <QProperty>

namespace pelorin {

// The processes that are moving bytes now, the busiest first.
class ProcessMonitor : public OnDemandMonitor {
public:
    using Reading = std::optional<QList<ProcessTraffic>>;
    using Source = std::function<Task<Reading>()>;

    explicit ProcessMonitor(Clock& clock, Source source = sample)
        : OnDemandMonitor(clock, 1), m_source(std::move(source))
    {
    }
    static ProcessMonitor& shared();

    // Takes a second. Absent when the system does not tell.
    static Task<Reading> sample();

    // The first five of all.
    QProperty<QList<ProcessTraffic>> top;
    QProperty<QList<ProcessTraffic>> all;
    QProperty<bool> isAvailable{true};
    // Whether a whole reading has come in, which may have found nothing moving.
    QProperty<bool> hasRead;

private:
    Task<> pass() override;

    Source m_source;
};

} // namespace pelorin
