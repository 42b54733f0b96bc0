#include "BreakTestMoments.h"
#include "FakeClock.h"
#include "IdleShift.h"

#include <gtest/gtest.h>

using namespace breaktest;

TEST(SmartTimerShift, MovesTheLastPopByTheIdleTime)
{
    const struct
    {
        const char* what;
        QDateTime pop, now;
        int32_t idle;
        int16_t waitMinutes;
        std::optional<QDateTime> moved; // empty: no change
    } cases[] = {
        {"plain shift", at(0, 10, 0), at(0, 10, 3), 180, 30, at(0, 10, 3)},
        {"below the idle threshold", at(0, 10, 0), at(0, 10, 3), 179, 30, std::nullopt},
        // 20 minutes left of 30: 600 idle seconds would leave 30 minutes and
        // more; cut to the full wait from now.
        {"cut to one full wait", at(0, 10, 0), at(0, 10, 10), 900, 30, at(0, 10, 10)},
        {"cut of a shift counted from before the pop", at(0, 10, 0), at(0, 10, 2), 400, 30, at(0, 10, 2)},
        {"cut leaves nothing", at(0, 10, 0), at(0, 10, 0, 0), 300, 30, std::nullopt},
        {"cut leaves less than a second", at(0, 10, 0), at(0, 10, 0, 0), 180, 30, std::nullopt},
        {"break already due", at(0, 10, 0), at(0, 10, 30, 1), 600, 30, std::nullopt},
        {"break due this second", at(0, 10, 0), at(0, 10, 30, 0), 600, 30, std::nullopt},
        {"carries into the next day", at(0, 23, 58, 20), at(1, 0, 1, 20), 180, 30, at(1, 0, 1, 20)},
        {"clock set back", at(1, 10, 0), at(0, 10, 0), 600, 30, std::nullopt},
        {"last pop days ago", at(-2, 10, 0), at(0, 10, 0), 600, 30, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<BreakMoment> moved =
            SmartTimerShift(c.idle, c.waitMinutes, momentOf(c.pop), false, contextAt(c.now, {}));
        ASSERT_EQ(moved.has_value(), c.moved.has_value()) << c.what;
        if (moved) {
            EXPECT_EQ(*moved, momentOf(*c.moved)) << c.what;
        }
    }
}

TEST(SmartTimerShift, SecondsOfExactlyOneDayStay)
{
    const BreakMoment pop = momentOf(at(0, 23, 57, 0));
    const std::optional<BreakMoment> moved = SmartTimerShift(180, 30, pop, false, contextAt(at(1, 0, 0), {}));
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->day, pop.day);
    EXPECT_EQ(moved->seconds, 86400);

    const std::optional<BreakMoment> carried =
        SmartTimerShift(180, 30, momentOf(at(0, 23, 58, 20)), false, contextAt(at(1, 0, 1, 20), {}));
    ASSERT_TRUE(carried.has_value());
    EXPECT_EQ(carried->day, pop.day + 1);
    EXPECT_EQ(carried->seconds, 80);
}

// tmrIdle's smart-timer path every five seconds while nobody touches the
// computer for ten minutes after a 10:00 pop with a 30-minute interval:
// three shifts of three minutes, after 3, 6 and 9 minutes.
TEST(SmartTimerShift, TenIdleMinutesPutTheBreakAboutTenMinutesLater)
{
    FakeClock clock(at(0, 10, 0));
    BreakMoment pop = momentOf(clock.now());
    QDateTime idleSince = clock.now();
    std::vector<QDateTime> shifts;
    while (clock.now() < at(0, 10, 10)) {
        clock.advanceSeconds(5);
        const auto moved = SmartTimerShift(static_cast<int32_t>(idleSince.secsTo(clock.now())), 30, pop,
                                           false, breakContextFrom(clock, {}));
        if (moved) {
            pop = *moved;
            idleSince = clock.now();
            shifts.push_back(clock.now());
        }
    }
    EXPECT_EQ(shifts, (std::vector<QDateTime>{at(0, 10, 3), at(0, 10, 6), at(0, 10, 9)}));
    EXPECT_EQ(pop, momentOf(at(0, 10, 9)));
    // Activity from 10:10 on: the break comes at 10:39:01 instead of 10:30:01.
    int16_t day = pop.day;
    int32_t seconds = pop.seconds;
    EXPECT_FALSE(BreakIsDue(day, seconds, 1800, false, contextAt(at(0, 10, 39, 0), {})));
    EXPECT_TRUE(BreakIsDue(day, seconds, 1800, false, contextAt(at(0, 10, 39, 1), {})));
}

TEST(SmartTimerShift, NeverPassesSelectedTimesStillToCome)
{
    // A 120-minute interval with 9:00 and 9:30 selected: the reminder at
    // 9:00 was a balloon nobody saw, and nobody has touched the computer
    // since 8:00. The shift may not carry the last pop beyond now, or 9:30
    // (which the countdown names) would pass without a reminder.
    const BreakSlots breakTimes = slotsOf({18, 19});
    const BreakMoment pop = momentOf(at(0, 9, 0, 0));
    const BreakContext ctx = contextAt(at(0, 9, 0, 5), breakTimes);
    const std::optional<BreakMoment> moved = SmartTimerShift(3605, 120, pop, false, ctx);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(*moved, momentOf(at(0, 9, 0, 5)));
    int16_t day = moved->day;
    int32_t seconds = moved->seconds;
    EXPECT_EQ(SecondsToNextBreak(day, seconds, 7200, false, ctx), 1795);
    EXPECT_FALSE(BreakIsDue(day, seconds, 7200, false, contextAt(at(0, 9, 29, 59), breakTimes)));
    EXPECT_TRUE(BreakIsDue(day, seconds, 7200, false, contextAt(at(0, 9, 30, 0), breakTimes)));

    // The next selected time further away than the full wait: no shift.
    EXPECT_FALSE(
        SmartTimerShift(600, 20, momentOf(at(0, 9, 31)), false, contextAt(at(0, 9, 41), breakTimes)));
    // After a delay the plain minutes count, and shift as usual.
    EXPECT_EQ(SmartTimerShift(180, 5, momentOf(at(0, 9, 31)), true, contextAt(at(0, 9, 34), breakTimes)),
              momentOf(at(0, 9, 34)));
}

TEST(BalloonTimedOut, MoreThanFifteenSecondsAlsoAcrossMidnight)
{
    const struct
    {
        double shownAt, now;
        bool timedOut;
    } cases[] = {
        {0, 1000, false}, // no balloon waits
        {100, 115, false},   {100, 115.001, true},
        {100, 100, false},   {86395, 5, false}, // 10 s across midnight
        {86395, 10, false},                     // exactly 15 s
        {86395, 10.5, true},                    // 15.5 s
        {86399.9, 20, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BalloonTimedOut(c.shownAt, c.now), c.timedOut) << c.shownAt << " " << c.now;
}
