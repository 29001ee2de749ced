/*
 * Feeds a real NetworkMonitor from plain fields, so that a test changes a field, has the monitor
 * read again and counts what it asked for.
 */
#pragma once

#include "core/AppState.h"
#include "network-status/NetworkMonitor.h"
#include "support/ManualClock.h"
#include "support/Support.h"

namespace pelorin {

// A window counts as visible for as long as this lives.
struct VisibleWindow {
    VisibleWindow() { AppState::shared().hasVisibleWindow = true; }
    ~VisibleWindow() { AppState::shared().hasVisibleWindow = false; }
};

// A task that has its result at hand, for sources that are asynchronous.
template <typename T>
Task<T> answer(T value)
{
    co_return value;
}

// A network monitor whose readings the test sets.
struct FakeNetwork {
    std::optional<QString> primary = "eth0";
    InterfaceAddressTable addresses{{"eth0", {{"10.0.0.2"}, {"FE80::1", "2001:db8::2"}}}};
    CounterTable counters{{"eth0", {}}};
    NetworkConfiguration configuration;
    IPDetails record{.status = "success", .query = "192.0.2.1"};
    int topologyReadings = 0;
    int lookups = 0;
    int widgetReloads = 0;

    // Of the virtual links among them.
    QHash<QString, QString> linkKinds;

    ManualClock clock;
    NetworkSources sources()
    {
        // Each function looks at the fields when it is called, so a later change shows at the next
        // reading. They hold this object's address, so it must stay where it is.
        return {[this] { return ++topologyReadings, primary; },
                [this] { return addresses; },
                [this] { return counters; },
                [this] { return answer(configuration); },
                [this](RunToken) { return ++lookups, answer(record); },
                [this] { ++widgetReloads; },
                [this](const QString& name) { return linkKinds.value(name); },
                false};
    }
    // Has to come after the clock and the fields that its sources use.
    NetworkMonitor monitor{clock, sources()};
};

} // namespace pelorin
