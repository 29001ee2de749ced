/*
 * Builds a button whose title, symbol, help and enabled state all follow one question to the
 * engine: whether the current target is monitored.
 */
#include "infra-monitor/views/AddToMonitorButton.h"

#include "kit/Button.h"

namespace pelorin {

View AddToMonitorButton(MonitorKind kind, Value<QString> target, InfraMonitor& engine)
{
    // Reads the target at each call, so the button follows a changed lookup. The engine is held by
    // reference and must outlive the view.
    const auto isMonitored = [=, &engine] { return engine.isMonitored(kind, target()); };
    const auto help = [=]() -> QString {
        return isMonitored() ? "Already in Infra Monitor"
                             : "Add " + target() + " to Infra Monitor and get alerted when it goes down";
    };
    return Button{[=] { return isMonitored() ? "Monitored" : "Monitor"; },
                  [=] { return isMonitored() ? "checkmark.circle" : "plus.circle"; },
                  [=, &engine] { engine.addToMonitor(kind, target(), {}); }}
        .enabled([=] { return !isMonitored(); })
        .help(help);
}

} // namespace pelorin
