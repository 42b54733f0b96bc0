#include "BreakTestMoments.h"
#include "PopTickPlan.h"

#include <gtest/gtest.h>

using namespace breaktest;

// How long tmrPop waits from a moment with milliseconds: to the start of
// the first second at which a tick would decide or show something new.
TEST(PopTickPlan, WaitsForTheFirstSecondThatChangesSomething)
{
    const QDateTime tenFortyMs = at(0, 10, 0).addMSecs(400);
    const struct
    {
        const char* what;
        QDateTime now;
        QDateTime lastPop;
        int16_t waitMinutes;
        BreakSlots breakTimes;
        std::optional<int32_t> tipMinutes;
        bool countdown;
        qint64 waitMs;
    } cases[] = {
        // 1770 seconds left are 29.5 minutes, which round to 30; 1769 give 29.
        {"tip minutes change", tenFortyMs, at(0, 10, 0), 30, {}, 30, false, 31 * 1000 - 400},
        {"tip not yet set: at once", tenFortyMs, at(0, 10, 0), 30, {}, std::nullopt, false, 0},
        {"tip no longer right: at once", tenFortyMs, at(0, 10, 0), 30, {}, 27, false, 0},
        {"countdown every second", tenFortyMs, at(0, 10, 0), 30, {}, 30, true, 1000 - 400},
        {"due one second after the wait", at(0, 10, 29, 30), at(0, 10, 0), 30, {}, 0, false, 31 * 1000},
        {"across midnight", at(1, 0, 19, 50), at(0, 23, 50), 30, {}, 0, false, 11 * 1000},
        {"break time due on its second", at(0, 9, 29, 45), at(0, 9, 5), 30, slotsOf({18, 19}), 0, false,
         15 * 1000},
        {"only break time, one second later", at(0, 8, 59, 45), at(0, 8, 30), 30, slotsOf({18}), 0, false,
         16 * 1000},
        {"clock set back: nothing to show", tenFortyMs, at(1, 10, 0), 30, {}, 30, false, 60 * 1000 - 400},
        {"no wait", tenFortyMs, at(0, 10, 0), 0, {}, 30, false, 60 * 1000 - 400},
    };
    for (const auto& c : cases) {
        PopTickInputs in{momentOf(c.lastPop), c.waitMinutes, false, c.breakTimes, c.tipMinutes, c.countdown};
        EXPECT_EQ(MsToNextPopTick(c.now, in), c.waitMs) << c.what;
        // After a tick, or on going to sleep, the current second is done.
        in.thisSecondDone = true;
        EXPECT_EQ(MsToNextPopTick(c.now, in), c.waitMs > 0 ? c.waitMs : 1000 - c.now.time().msec())
            << c.what << ", this second done";
    }
}

// Set back before the last pop's day under break times, a tick moves the
// last pop, and the ticks after it read what it wrote: that tick runs at
// its own second.
TEST(PopTickPlan, ATickThatMovesTheLastPopRunsAtItsSecond)
{
    const PopTickInputs in{momentOf(at(1, 10, 0)), 30, false, slotsOf({18}), 1380, false};
    EXPECT_EQ(MsToNextPopTick(at(0, 10, 0).addMSecs(250), in), 0);
}

// Plain minutes with the force flag count past the break times.
TEST(PopTickPlan, ForcedPlainMinutesIgnoreTheBreakTimes)
{
    const PopTickInputs in{momentOf(at(0, 9, 5)), 1, true, slotsOf({18, 19}), 0, false};
    EXPECT_EQ(MsToNextPopTick(at(0, 9, 5, 30), in), 31 * 1000) << "due at 9:06:01";
}
