#include "BreakRules.h"
#include "BreakTestMoments.h"
#include "FakeClock.h"
#include "qpro32.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <sstream>
#include <vector>

// The break timer run second by second, each reminder answered at once
// (the last pop becomes the moment it came). What the user is told and
// what happens must agree: whenever the countdown shows a time, it names
// the moment the next reminder comes (one second later at most, where the
// comparisons are strict), and no reminder comes that the countdown did
// not announce.

using namespace breaktest;

namespace {

qint64 absoluteOf(int day, int32_t seconds)
{
    return qint64(day) * SecondsPerDay + seconds;
}

std::string describe(qint64 moment)
{
    std::ostringstream out;
    out << "day " << moment / SecondsPerDay << " "
        << QString::fromLatin1(Num2Time(moment % SecondsPerDay)).toStdString();
    return out.str();
}

struct TimerRun
{
    std::vector<qint64> reminders;
    std::string problem; // the first disagreement, empty when none
};

// Ticks from `start` (the first last pop) for `seconds` seconds. The
// context is built from the moment directly: reading the fake clock is
// covered elsewhere and would make the day-long runs slow.
TimerRun runTimer(const BreakSlots& breakTimes, int32_t waitSeconds, qint64 start, qint64 seconds)
{
    TimerRun run;
    int16_t popDay = static_cast<int16_t>(start / SecondsPerDay);
    int32_t popSeconds = static_cast<int32_t>(start % SecondsPerDay);
    std::optional<qint64> named;
    for (qint64 t = start; t <= start + seconds; ++t) {
        const BreakContext ctx{static_cast<int>(t / SecondsPerDay), static_cast<int>(t % SecondsPerDay),
                               breakTimes};
        if (BreakIsDue(popDay, popSeconds, waitSeconds, false, ctx)) {
            if (!named) {
                run.problem = "unannounced reminder at " + describe(t);
                return run;
            }
            if (t - *named < 0 || t - *named > 1) {
                run.problem = "reminder at " + describe(t) + ", countdown named " + describe(*named);
                return run;
            }
            run.reminders.push_back(t);
            popDay = static_cast<int16_t>(ctx.today);
            popSeconds = ctx.now;
            named.reset();
            continue;
        }
        const int32_t left = SecondsToNextBreak(popDay, popSeconds, waitSeconds, false, ctx);
        if (left <= 0)
            continue; // the tray tip shows nothing then
        if (named && *named != t + left) {
            run.problem = "at " + describe(t) + " the countdown names " + describe(t + left) +
                          " after naming " + describe(*named) + ", which passed without a reminder";
            return run;
        }
        named = t + left;
    }
    return run;
}

struct SlotCase
{
    const char* name;
    BreakSlots breakTimes;
};

void PrintTo(const SlotCase& c, std::ostream* out)
{
    *out << c.name;
}

class BreakTimesSimulation : public ::testing::TestWithParam<SlotCase>
{
};

} // namespace

TEST_P(BreakTimesSimulation, EverySelectedTimeBringsTheAnnouncedReminder)
{
    const BreakSlots breakTimes = GetParam().breakTimes;
    const qint64 day = momentOf(at(0, 0, 0)).day;
    const int32_t pops[] = {0,    8 * 3600 + 1800, 9 * 3600, 9 * 3600 + 300, 17 * 3600 + 30, 23 * 3600 + 3000,
                            86399};
    const qint64 span = 2 * SecondsPerDay + 10;
    for (const int32_t popSeconds : pops) {
        const qint64 start = absoluteOf(day, popSeconds);
        const TimerRun run = runTimer(breakTimes, 1800, start, span);
        ASSERT_TRUE(run.problem.empty())
            << GetParam().name << ", last pop " << describe(start) << ": " << run.problem;

        // Exactly one reminder for every selected time after the first pop.
        std::vector<qint64> times;
        for (qint64 d = day; d <= day + 3; ++d) {
            for (int i = 0; i < 48; ++i) {
                const qint64 m = absoluteOf(d, i * BreakSlotSeconds);
                if (breakTimes[i] && m > start && m <= start + span - 2)
                    times.push_back(m);
            }
        }
        ASSERT_EQ(run.reminders.size(), times.size()) << GetParam().name << ", last pop " << describe(start);
        for (size_t i = 0; i < times.size(); ++i) {
            EXPECT_GE(run.reminders[i], times[i]) << GetParam().name << ", last pop " << describe(start);
            EXPECT_LE(run.reminders[i], times[i] + 1) << GetParam().name << ", last pop " << describe(start);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Selections, BreakTimesSimulation,
    ::testing::Values(SlotCase{"only 9:00", slotsOf({18})}, SlotCase{"9:00 and 9:30", slotsOf({18, 19})},
                      SlotCase{"only midnight", slotsOf({0})}, SlotCase{"only 23:30", slotsOf({47})},
                      SlotCase{"midnight and 23:30", slotsOf({0, 47})},
                      SlotCase{"9:00 and 17:00", slotsOf({18, 34})},
                      SlotCase{"every five hours", slotsOf({10, 20, 30, 40})},
                      SlotCase{"early morning", slotsOf({1, 2, 3})},
                      SlotCase{"every half hour",
                               slotsOf({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                        32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47})}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(PlainIntervalSimulation, ReminderOneSecondAfterTheWaitAlsoAcrossMidnight)
{
    const qint64 day = momentOf(at(0, 0, 0)).day;
    const int32_t waits[] = {60, 300, 1800, 999 * 60};
    const int32_t pops[] = {0, 10 * 3600, 23 * 3600 + 3000, 86399};
    for (const int32_t wait : waits) {
        for (const int32_t popSeconds : pops) {
            const qint64 start = absoluteOf(day, popSeconds);
            const TimerRun run = runTimer({}, wait, start, 2 * (wait + 1) + 5);
            ASSERT_TRUE(run.problem.empty())
                << "wait " << wait << ", last pop " << describe(start) << ": " << run.problem;
            ASSERT_EQ(run.reminders.size(), 2u) << "wait " << wait << ", last pop " << describe(start);
            EXPECT_EQ(run.reminders[0], start + wait + 1);
            EXPECT_EQ(run.reminders[1], start + 2 * (wait + 1));
        }
    }
}

// The same agreement read through the clock, as the timer reads it: with
// 9:00 and 9:30 selected and the last pop at 9:05, the tray counts down to
// 9:30:00, and that is when the reminder comes.
TEST(BreakTimesOnTheClock, CountdownAndReminderAgree)
{
    const BreakSlots breakTimes = slotsOf({18, 19});
    FakeClock clock(at(0, 9, 5));
    const BreakMoment pop = momentOf(clock.now());
    int16_t day = pop.day;
    int32_t seconds = pop.seconds;
    const int32_t announced =
        SecondsToNextBreak(day, seconds, 1800, false, breakContextFrom(clock, breakTimes));
    EXPECT_EQ(announced, 1500);
    int32_t ticks = 0;
    while (!BreakIsDue(day, seconds, 1800, false, breakContextFrom(clock, breakTimes)) && ticks < 4000) {
        clock.advanceSeconds(1);
        ++ticks;
    }
    EXPECT_EQ(ticks, announced);
    EXPECT_EQ(clock.now(), at(0, 9, 30, 0));
}
