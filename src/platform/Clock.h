#pragma once

#include "platform/Run.h"
#include "platform/Task.h"

#include <QDateTime>

namespace pelorin {

// Time and waiting, for the main thread. Models take a Clock so that tests can move time by hand.
class Clock {
public:
    static Clock& system();
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // Seconds on a clock that is never set.
    virtual double uptime() const = 0;

    // Runs the action after the delay, unless the token has gone stale by then.
    void after(double seconds, RunToken token, std::function<void()> action);
    // False, and early, when the token goes stale: if (!co_await clock.sleep(1, token)) co_return;
    Task<bool> sleep(double seconds, RunToken token = {});

protected:
    // Calls back exactly once: after the delay, or soon after the token goes stale.
    virtual void wake(double seconds, RunToken token, std::function<void()> callback) = 0;
};

// Seconds on the monotonic clock, for measuring on any thread.
double monotonicSeconds();

} // namespace pelorin
