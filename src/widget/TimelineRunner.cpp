#include "widget/TimelineRunner.h"

#include "platform/WidgetCenter.h"

namespace pelorin {

TimelineRunner::TimelineRunner(Clock& clock) : m_clock(clock)
{
    WidgetCenter::onReload(this, [this] { run(m_run.start()); });
    run(m_run.start());
}

Task<> TimelineRunner::run(RunToken token)
{
    while (true) {
        const auto timeline = co_await ConnectionProvider(m_clock).getTimeline(token);
        if (token.isStale())
            co_return;
        entry = timeline.entry;

        // Timers stand still while the machine sleeps, so the date is looked at every minute.
        while (m_clock.now() < timeline.reloadAfter && m_clock.now() >= timeline.entry.date) {
            if (!co_await m_clock.sleep(60, token))
                co_return;
        }
    }
}

} // namespace pelorin
