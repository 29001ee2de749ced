/*
 * Checks the timer against a clock that is moved by hand, and the tool runner against real
 * processes.
 */
#include "core/AdaptiveTimer.h"
#include "core/AppState.h"
#include "core/RunTool.h"
#include "platform/PowerState.h"
#include "support/ManualClock.h"
#include "support/Support.h"

using namespace pelorin;

// At the interval of 10 the first tick comes at 10. The window appears at 12, when an interval of
// 1 has already passed since that tick, so one follows at once, then 13 and 14. With the screens
// asleep the interval is 10 again, giving 24.
TEST(AdaptiveTimer, FollowsWhatIsOnScreen)
{
    ManualClock clock;
    AdaptiveTimer timer(clock);
    QList<double> ticks;
    timer.start([] { return isAppWindowVisible() ? 1 : 10; }, [&] { ticks.append(clock.uptime()); });
    clock.advance(12);
    AppState::shared().hasVisibleWindow = true;
    clock.advance(2);
    PowerState::shared().screensAsleep = true;
    clock.advance(11);
    EXPECT_THAT(ticks, testing::ElementsAre(10, 12, 13, 14, 24));
    // Both objects are shared by the whole process, so later tests would inherit these values.
    AppState::shared().hasVisibleWindow = false;
    PowerState::shared().screensAsleep = false;
}

TEST(RunTool, ReturnsBothStreamsWhateverTheStatus)
{
    // The argument $HOME comes back as typed, so no shell expands what runTool() passes on. A
    // failed or killed tool still yields its output, and one that can't be started yields empty
    // text.
    EXPECT_EQ(wait(runTool("/bin/sh", {"-c", "echo \"$0\"; echo two >&2; exit 1", "$HOME"})), "$HOME\ntwo\n");
    EXPECT_EQ(wait(runTool("/bin/sh", {"-c", "echo before; kill -SEGV $$"})), "before\n");
    EXPECT_EQ(wait(runTool("/no/such/tool", {})), "");
}
