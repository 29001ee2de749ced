#pragma once

#include "platform/Run.h"
#include "platform/Task.h"

#include <QDateTime>

namespace pelorin {

// How a wait meets a suspend of the machine, and how late it may end.
struct Timing {
    enum class Suspend {
        // The wait stands still while the machine is suspended: a wait for a moment on the screen.
        pauses,
        // The wait runs on bootTime(), so that what fell due while the machine was suspended happens at wake.
        counts,
    };

    Suspend suspend = Suspend::pauses;
    // Seconds that the wait may end late, so that the wake-ups of several waits fall together.
    double tolerance = 0;
};

// Time and waiting, for the main thread. Models take a Clock so that tests can move time by hand.
class Clock {
public:
    static Clock& system();
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // Seconds on a clock that is never set and stands still while the machine is suspended.
    virtual double uptime() const = 0;
    // Seconds on a clock that is never set and goes on while the machine is suspended.
    virtual double bootTime() const = 0;

    // Runs the action after the delay, unless the token has gone stale by then.
    void after(double seconds, RunToken token, std::function<void()> action, Timing = {});
    // False, and early, when the token goes stale: if (!co_await clock.sleep(1, token)) co_return;
    Task<bool> sleep(double seconds, RunToken token = {}, Timing = {});

protected:
    // Calls back exactly once: after the delay, or soon after the token goes stale.
    virtual void wake(double seconds, RunToken token, std::function<void()> callback, Timing) = 0;
};

// Seconds on the monotonic clock, for measuring on any thread.
double monotonicSeconds();
// Seconds on the clock that counts the time the machine spends suspended, on any thread.
double bootSeconds();

} // namespace pelorin
