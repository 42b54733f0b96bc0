/*
 * Checks the rules that decide when a break is due and how long the countdown still has to run.
 * The inputs are the last pop (day and second of the day), a wait in seconds and a context holding
 * today, now and the 48 half-hour slots. With no slot selected, or with the force flag, plain
 * seconds since the pop count; otherwise the selected times decide. BreakIsDue can move the last
 * pop, so the tests hand it variables of their own and check what it leaves in them.
 */
#include "BreakRules.h"
#include "BreakTestMoments.h"
#include "BreakTimerState.h"
#include "FakeClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace breaktest;

namespace {

std::string show(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

} // namespace

TEST(BreakContext, TakesDayAndTimeFromOneReadingOfTheClock)
{
    // 23:59:59 is second 86399, so one more second changes both day and time. A day and a time
    // taken from two readings could pair the old day with second 0, almost a whole day too early.
    FakeClock clock(at(0, 23, 59, 59));
    const BreakContext before = breakContextFrom(clock, slotsOf({18}));
    EXPECT_EQ(before.now, 86399);
    EXPECT_EQ(before.today, Today(clock));
    // A slot is its start divided by 1800 seconds: 9:00 is 32400, slot 18.
    EXPECT_TRUE(before.breakTimes[18]);
    EXPECT_FALSE(before.breakTimes[17]);

    clock.advanceSeconds(1);
    const BreakContext after = breakContextFrom(clock, {});
    EXPECT_EQ(after.today, before.today + 1);
    EXPECT_EQ(after.now, 0);
}

// Interval rule: counted in plain seconds from the last pop, strictly.
TEST(PlainRule, DueStrictlyAfterTheWaitAcrossMidnightAndDays)
{
    const struct
    {
        QDateTime pop, now;
        int32_t wait;
        bool due;
        // The wait less the time since the pop: from 23:50 to 0:10 is 1200 seconds, which leaves
        // 600 of 1800. It reaches 0 one second before the break is due, because the due test is
        // strict. Pops two or more days back give a flat -1, and a pop dated tomorrow gives 0.
        int32_t secondsLeft;
    } cases[] = {
        {at(0, 10, 0), at(0, 10, 29, 59), 1800, false, 1},
        {at(0, 10, 0), at(0, 10, 30, 0), 1800, false, 0},
        {at(0, 10, 0), at(0, 10, 30, 1), 1800, true, -1},
        {at(-1, 23, 50), at(0, 0, 10), 1800, false, 600},
        {at(-1, 23, 50), at(0, 0, 20, 0), 1800, false, 0},
        {at(-1, 23, 50), at(0, 0, 20, 1), 1800, true, -1},
        {at(-1, 10, 0), at(0, 9, 0), 1800, true, -81000},  // long past on the day after
        {at(-2, 23, 59, 59), at(0, 0, 0), 1800, true, -1}, // two days later
        {at(-5, 12, 0), at(0, 12, 0), 60, true, -1},
        {at(1, 10, 0), at(0, 12, 0), 1800, false, 0},    // clock set back a day
        {at(0, 12, 0), at(0, 11, 0), 1800, false, 5400}, // set back within the day
        {at(0, 12, 0), at(0, 12, 3, 0), 180, false, 0},
        {at(0, 12, 0), at(0, 12, 3, 1), 180, true, -1},
    };
    for (const auto& c : cases) {
        const BreakContext ctx = contextAt(c.now, {});
        const BreakMoment pop = momentOf(c.pop);
        // Copies, so that the checks at the end of the loop can compare them with the pop.
        int16_t day = pop.day;
        int32_t seconds = pop.seconds;
        EXPECT_EQ(BreakIsDue(day, seconds, c.wait, false, ctx), c.due) << show(c.pop) << " " << show(c.now);
        EXPECT_EQ(SecondsToNextBreak(pop.day, pop.seconds, c.wait, false, ctx), c.secondsLeft)
            << show(c.pop) << " " << show(c.now);
        // The plain rule leaves the last pop alone, even with the clock set back a day; the
        // break-times rule moves it in that case.
        EXPECT_EQ(day, pop.day);
        EXPECT_EQ(seconds, pop.seconds);
    }
}

TEST(PlainRule, ForceCountsPlainMinutesDespiteBreakTimes)
{
    // Slot 11:00 is selected, but after a delay the next reminder comes
    // after the delay's plain minutes, not at the selected time.
    const BreakSlots breakTimes = slotsOf({22});
    const BreakMoment pop = momentOf(at(0, 10, 0));
    int16_t day = pop.day;
    int32_t seconds = pop.seconds;
    // 300 seconds after 10:00 is 10:05:00, which is not yet due because the comparison is strict;
    // 10:05:01 is.
    EXPECT_FALSE(BreakIsDue(day, seconds, 300, true, contextAt(at(0, 10, 5, 0), breakTimes)));
    EXPECT_TRUE(BreakIsDue(day, seconds, 300, true, contextAt(at(0, 10, 5, 1), breakTimes)));
    EXPECT_EQ(SecondsToNextBreak(pop.day, pop.seconds, 300, true, contextAt(at(0, 10, 1), breakTimes)), 240);
    // Without the force flag the selected time counts.
    EXPECT_FALSE(BreakIsDue(day, seconds, 300, false, contextAt(at(0, 10, 5, 1), breakTimes)));
    // From 10:01 to the selected 11:00 is 59 minutes, 3540 seconds; the 300-second wait plays no
    // part.
    EXPECT_EQ(SecondsToNextBreak(pop.day, pop.seconds, 300, false, contextAt(at(0, 10, 1), breakTimes)),
              3540);
}

TEST(BreakTimes, SlotLookups)
{
    const BreakSlots breakTimes = slotsOf({0, 18, 19, 47});
    EXPECT_TRUE(AnyBreakTimeSet(breakTimes));
    EXPECT_FALSE(AnyBreakTimeSet({}));
    const struct
    {
        // The values sit on both sides of each slot's start: 32399 is a second before 9:00 and
        // still gives slot 0, while 32400 gives 18. 86400, one past the day's last second, still
        // gives 47.
        int32_t seconds;
        int16_t slot;
    } cases[] = {{0, 0},      {32399, 0},  {32400, 18}, {34199, 18},
                 {34200, 19}, {84599, 19}, {84600, 47}, {86400, 47}};
    for (const auto& c : cases)
        EXPECT_EQ(LastSlotAtOrBefore(breakTimes, c.seconds), c.slot) << c.seconds;
    // -1 means that no selected slot has begun yet; it must not be used as an index.
    EXPECT_EQ(LastSlotAtOrBefore(slotsOf({18}), 32399), -1);
    EXPECT_EQ(LastSlotAtOrBefore({}, 86399), -1);
}

TEST(BreakTimes, PassedLastAndOnlyBreakTime)
{
    const BreakContext ctx = contextAt(at(0, 12, 0), slotsOf({18, 34}));
    // Slot 34 is 17:00. The day and second passed in are judged, not the context's own time, which
    // is 12:00 throughout.
    EXPECT_FALSE(PassedLastBreakTimeToday(ctx.today, 34 * 1800, ctx)); // at the last time itself
    EXPECT_TRUE(PassedLastBreakTimeToday(ctx.today, 34 * 1800 + 1, ctx));
    EXPECT_FALSE(PassedLastBreakTimeToday(ctx.today - 1, 34 * 1800 + 1, ctx)); // another day
    EXPECT_FALSE(OnlyBreakTimePassed(0, ctx));                                 // two breakTimes

    const BreakContext one = contextAt(at(0, 9, 0, 1), slotsOf({18}));
    // True only when a single slot is selected, the second passed in lies before it and now is
    // strictly after it. At 9:00:00 itself it is still false, which fits the 9:00:01 of the
    // single-slot case in DueMoments.
    EXPECT_TRUE(OnlyBreakTimePassed(32399, one));
    EXPECT_FALSE(OnlyBreakTimePassed(32400, one));
    EXPECT_FALSE(OnlyBreakTimePassed(32399, contextAt(at(0, 9, 0, 0), slotsOf({18}))));
    EXPECT_FALSE(OnlyBreakTimePassed(0, contextAt(at(0, 12, 0), {})));
}

// The moments at which the break-times rule first reports a break due,
// checked second by second around the expected one.
TEST(BreakTimes, DueMoments)
{
    const struct
    {
        const char* what;
        BreakSlots breakTimes;
        QDateTime pop;
        // A pop at 9:05 has slot 18 behind it, and at 9:30:00 slot 19 begins, so the break is due
        // in that very second. A single slot with the pop before it on the same day comes one
        // second later, at 9:00:01. A pop at or after the day's last slot waits for the first slot
        // of the next day.
        QDateTime firstDue;
    } cases[] = {
        {"next slot after the pop, b 19 a 18", slotsOf({18, 19}), at(0, 9, 5), at(0, 9, 30, 0)},
        {"single slot, pop before it", slotsOf({18}), at(0, 8, 30), at(0, 9, 0, 1)},
        {"pop before every slot (a = -1)", slotsOf({18, 19}), at(0, 8, 30), at(0, 9, 0, 0)},
        {"pop after the only slot: next day", slotsOf({18}), at(0, 9, 0, 1), at(1, 9, 0, 0)},
        {"pop at the only slot itself: next day", slotsOf({18}), at(0, 9, 0, 0), at(1, 9, 0, 0)},
        {"after the day's last slot: next day's first", slotsOf({18, 34}), at(0, 17, 0, 30), at(1, 9, 0)},
        {"midnight slot", slotsOf({0}), at(0, 8, 30), at(1, 0, 0, 0)},
        {"last slot of the day, pop after it", slotsOf({47}), at(0, 23, 50), at(1, 23, 30, 0)},
        {"pop at a selected time", slotsOf({18, 19, 20}), at(0, 9, 30), at(0, 10, 0)},
    };
    for (const auto& c : cases) {
        const BreakMoment pop = momentOf(c.pop);
        // Two seconds before the expected moment, one before, the moment itself and one after: the
        // answer must turn from false to true exactly at offset 0.
        for (int offset = -2; offset <= 1; ++offset) {
            const QDateTime when = c.firstDue.addSecs(offset);
            // Fresh copies for each moment, so no call sees a pop changed by an earlier one.
            int16_t day = pop.day;
            int32_t seconds = pop.seconds;
            EXPECT_EQ(BreakIsDue(day, seconds, 1800, false, contextAt(when, c.breakTimes)), offset >= 0)
                << c.what << " at " << show(when);
        }
    }
}

TEST(BreakTimes, NoFurtherReminderOnceTheDaysLastSlotIsServed)
{
    const BreakSlots breakTimes = slotsOf({18, 34});
    const BreakMoment pop = momentOf(at(0, 17, 0, 30));
    // Steps of 7 seconds cover the nearly 16 hours to 9:00 next morning in about 8,200 checks,
    // midnight included. After midnight no selected slot of the new day has begun, and that change
    // alone must not bring a reminder.
    for (QDateTime t = at(0, 17, 0, 31); t < at(1, 9, 0); t = t.addSecs(7)) {
        int16_t day = pop.day;
        int32_t seconds = pop.seconds;
        // ASSERT stops at the first wrong moment instead of reporting thousands.
        ASSERT_FALSE(BreakIsDue(day, seconds, 1800, false, contextAt(t, breakTimes))) << show(t);
    }
}

TEST(BreakTimes, SameSlotOnALaterDayIsDue)
{
    // The last pop at 10:00 followed the 9:00 time; when no tick ran until
    // the next morning, the next 9:00 is a new break time.
    const BreakSlots breakTimes = slotsOf({18, 34});
    // Slot 18 is the last one behind both this pop and 9:00 the next morning, so comparing slots
    // alone would find nothing new; the day has to count as well.
    const BreakMoment pop = momentOf(at(0, 10, 0));
    int16_t day = pop.day;
    int32_t seconds = pop.seconds;
    const BreakContext before = contextAt(at(1, 8, 59, 59), breakTimes);
    EXPECT_FALSE(BreakIsDue(day, seconds, 1800, false, before));
    EXPECT_EQ(SecondsToNextBreakTime(before), 1);
    EXPECT_TRUE(BreakIsDue(day, seconds, 1800, false, contextAt(at(1, 9, 0), breakTimes)));
}

TEST(BreakTimes, ClockSetBackCountsFromNow)
{
    const BreakSlots breakTimes = slotsOf({18, 20});
    // The pop lies on the day after the clock's reading, as it does once the clock has been set
    // back.
    const BreakMoment pop = momentOf(at(1, 10, 0));
    int16_t day = pop.day;
    int32_t seconds = pop.seconds;
    const BreakContext ctx = contextAt(at(0, 9, 40), breakTimes);
    EXPECT_FALSE(BreakIsDue(day, seconds, 1800, false, ctx));
    // The call has moved the last pop to now. The checks below go on with these changed values, so
    // they depend on this call having come first.
    EXPECT_EQ(day, ctx.today);
    EXPECT_EQ(seconds, ctx.now);
    // The countdown names 10:00 today, and 10:00 today brings the reminder.
    EXPECT_EQ(SecondsToNextBreak(day, seconds, 1800, false, ctx), 1200);
    EXPECT_FALSE(BreakIsDue(day, seconds, 1800, false, contextAt(at(0, 9, 59, 59), breakTimes)));
    EXPECT_TRUE(BreakIsDue(day, seconds, 1800, false, contextAt(at(0, 10, 0), breakTimes)));
}

TEST(BreakTimes, NothingSelectedIsNeverDue)
{
    int16_t day = momentOf(at(-3, 0, 0)).day;
    int32_t seconds = 0;
    // Asks the break-times rule directly, because BreakIsDue with no slot selected would count
    // plain seconds and find a pop three days old long due.
    EXPECT_FALSE(BreakTimeIsDue(day, seconds, contextAt(at(0, 12, 0), {})));
}

TEST(BreakTimes, SecondsToNextBreakTime)
{
    const struct
    {
        BreakSlots breakTimes;
        QDateTime now;
        // Seconds to the nearest selected time at or after now, going round midnight: 9:30:01 is
        // 1801 seconds past 9:00, so 86400 - 1801 = 84599 remain. The result is 0 both at a
        // selected time and with nothing selected, so 0 alone does not tell the two apart.
        int32_t seconds;
    } cases[] = {
        {slotsOf({18, 19}), at(0, 9, 15, 0), 900},   // k = 18.5 rounds to 18
        {slotsOf({18, 19}), at(0, 9, 5), 1500},      // k rounds down to 18
        {slotsOf({18, 19}), at(0, 9, 20), 600},      // k rounds up to 19
        {slotsOf({18, 19}), at(0, 9, 30, 0), 0},     // at a selected time
        {slotsOf({18, 19}), at(0, 9, 30, 1), 84599}, // tomorrow's 9:00
        {slotsOf({21}), at(0, 10, 45, 0), 85500},    // k = 21.5 rounds to 22
        {slotsOf({21}), at(0, 9, 45, 0), 2700},      // k = 19.5 rounds to 20
        {slotsOf({0}), at(0, 23, 50), 600},          // k would be 48
        {slotsOf({0, 47}), at(0, 23, 59, 59), 1},
        {slotsOf({47}), at(0, 23, 45), 84600 + 86400 - 85500},
        {{}, at(0, 9, 0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondsToNextBreakTime(contextAt(c.now, c.breakTimes)), c.seconds) << show(c.now);
}

TEST(BreakTimes, SecondsToSlotAfterCurrent)
{
    const struct
    {
        BreakSlots breakTimes;
        QDateTime now;
        // Unlike SecondsToNextBreakTime, this gives a full day, 86400, at 9:00:00 with only 9:00
        // selected. At 8:59:59 the current half hour is still slot 17, so 9:00 is one second off.
        int32_t seconds;
    } cases[] = {
        {slotsOf({18, 19}), at(0, 9, 0, 0), 1800}, // the current half hour's own slot is skipped
        {slotsOf({18}), at(0, 9, 0, 0), 86400},
        {slotsOf({18}), at(0, 8, 59, 59), 1},
        {slotsOf({0}), at(0, 23, 59, 0), 60},
        {slotsOf({47}), at(0, 23, 30, 0), 86400},
        {{}, at(0, 9, 0), 25 * 60},
    };
    // The 25 is in minutes and is used only when nothing is selected, giving 1500 seconds.
    for (const auto& c : cases)
        EXPECT_EQ(SecondsToSlotAfterCurrent(contextAt(c.now, c.breakTimes), 25), c.seconds) << show(c.now);
}

TEST(BreakTimes, NextBreakMinutesRoundsHalvesToEven)
{
    const BreakSlots breakTimes = slotsOf({19}); // 9:30
    const struct
    {
        QDateTime now;
        int32_t minutes;
    } cases[] = {
        {at(0, 9, 29, 30), 0}, // 30 s: 0.5 → 0
        {at(0, 9, 28, 31), 1}, // 89 s
        {at(0, 9, 28, 30), 2}, // 90 s: 1.5 → 2
        {at(0, 9, 27, 30), 2}, // 150 s: 2.5 → 2
        {at(0, 9, 26, 30), 4}, // 210 s: 3.5 → 4
        {at(0, 9, 0, 0), 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextBreakMinutes(contextAt(c.now, breakTimes), 45), c.minutes) << show(c.now);
    // With nothing selected the second argument comes back unchanged.
    EXPECT_EQ(NextBreakMinutes(contextAt(at(0, 9, 0), {}), 45), 45);

    // 90 seconds remain, so the selected time gives 2 minutes. With nothing selected the last
    // argument, 30, is the answer and not the 45.
    EXPECT_EQ(doneWindowMinutes(contextAt(at(0, 9, 28, 30), breakTimes), 45, 30), 2);
    EXPECT_EQ(doneWindowMinutes(contextAt(at(0, 9, 28, 30), {}), 45, 30), 30);
}

TEST(BreakTimes, RoundedMinutesForTheTrayTip)
{
    const struct
    {
        // Halves go to the even minute here too: 30 seconds give 0, while 90 and 150 both give 2.
        // 3725 seconds are a little over 62 minutes.
        int32_t seconds, minutes;
    } cases[] = {{29, 0}, {30, 0}, {31, 1}, {90, 2}, {150, 2}, {1800, 30}, {3725, 62}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundedMinutes(c.seconds), c.minutes) << c.seconds;
}

TEST(NextBreakSpan, GrowsUnlessForced)
{
    // One timer serves all the calls, so each result builds on the one before: 1200 cannot lower
    // 1800, 1801 raises it, and only the forced 60 brings it down.
    BreakTimerState timer;
    SetNextBreakSpan(timer, 1800, false);
    EXPECT_EQ(timer.NextBreakSpan, 1800);
    SetNextBreakSpan(timer, 1200, false);
    EXPECT_EQ(timer.NextBreakSpan, 1800);
    SetNextBreakSpan(timer, 1801, false);
    EXPECT_EQ(timer.NextBreakSpan, 1801);
    SetNextBreakSpan(timer, 60, true);
    EXPECT_EQ(timer.NextBreakSpan, 60);
}

TEST(ReminderSkip, OnlyAWindowNobodyCouldHaveSeen)
{
    const QDateTime shown = at(0, 10, 0);
    // Both unset at start-up: the first reminder is never skipped.
    EXPECT_FALSE(reminderIsSkipped(1, QDateTime(), QDateTime()));
    // Skipped when the second argument is unset or earlier than the third. Equal times are not
    // skipped, so a single second decides.
    EXPECT_TRUE(reminderIsSkipped(1, QDateTime(), shown));
    EXPECT_TRUE(reminderIsSkipped(2, shown.addSecs(-1), shown));
    EXPECT_FALSE(reminderIsSkipped(2, shown, shown));
    EXPECT_FALSE(reminderIsSkipped(1, shown.addSecs(5), shown));
    EXPECT_FALSE(reminderIsSkipped(6, shown.addSecs(-1), shown)); // the balloon is always shown
}
