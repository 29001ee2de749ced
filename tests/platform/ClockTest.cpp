#include "platform/Clock.h"
#include "support/Support.h"

using namespace pelorin;

// A suspend is beyond a test. What is left: waits on the boot clock end no earlier than asked, one wake-up serves every
// wait whose time has come, and a stale token ends a wait at once.
TEST(Clock, WaitsThatCountSuspendedTimeEndTogether)
{
    constexpr auto counts = Timing::Suspend::counts;
    Clock& clock = Clock::system();
    const double start = clock.bootTime();
    double tolerant = 0, precise = 0;
    clock.after(0.2, {}, [&] { tolerant = clock.bootTime() - start; }, {counts, 0.5});
    clock.after(0.3, {}, [&] { precise = clock.bootTime() - start; }, {counts});
    pelorin::Run stale;
    Task<bool> cutShort = clock.sleep(60, stale.start(), {counts});
    stale.stop();
    EXPECT_FALSE(wait(std::move(cutShort)));
    ASSERT_TRUE(waitUntil([&] { return tolerant > 0 && precise > 0; }));
    EXPECT_GE(tolerant, 0.2);
    EXPECT_GE(precise, 0.3);
    EXPECT_LE(tolerant, precise);
    EXPECT_LT(clock.bootTime() - start, 5);
}
