#include "BreakRules.h"
#include "FakeClock.h"
#include "KelvaraState.h"
#include "TrayFakes.h"
#include "frmMainMenu.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Kelvara asleep in the tray with the smart timer on, a 30-minute wait
// counted from now, and keyboard and mouse as the test sets them.
class ActivityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        state.settings.SmartTimer = true;
        // Going to sleep (the minimising below) counts the full interval.
        state.settings.Interval = 30;
        state.timer.WaitMinutes = 30;
        window = std::make_unique<frmMainMenu>(state);
        window->tmrIdle.stop(); // the test ticks itself
        auto fake = std::make_unique<FakeInputProbe>();
        probe = fake.get();
        window->setInputProbe(std::move(fake));
        popNow();
        window->showMinimized();
        QCoreApplication::processEvents();
    }

    void popNow()
    {
        state.schedule.LastPopDay = static_cast<int16_t>(Today(clock));
        state.schedule.LastPopSeconds = SecondsOfDay(clock);
    }

    int32_t secondsToNextBreak() const
    {
        return SecondsToNextBreak(state.schedule.LastPopDay, state.schedule.LastPopSeconds,
                                  state.timer.WaitMinutes * 60, false,
                                  breakContextFrom(clock, state.settings.TimeToStretch));
    }

    // Ticks every 5 seconds for the given time; the seconds from the start
    // at which the last pop moved.
    std::vector<int> tickFor(int seconds)
    {
        std::vector<int> shiftedAt;
        for (int t = 5; t <= seconds; t += 5) {
            clock.advanceSeconds(5);
            const int32_t before = state.schedule.LastPopSeconds;
            window->tmrIdle_Timer();
            if (state.schedule.LastPopSeconds != before)
                shiftedAt.push_back(t);
        }
        return shiftedAt;
    }

    QTemporaryDir folder;
    FakeClock clock;
    KelvaraState state{clock, folder.path()};
    std::unique_ptr<frmMainMenu> window;
    FakeInputProbe* probe = nullptr;
};

} // namespace

TEST_F(ActivityTest, TenIdleMinutesMoveTheBreakAboutTenMinutesLater)
{
    ASSERT_EQ(secondsToNextBreak(), 1800);
    EXPECT_EQ(tickFor(600), (std::vector<int>{180, 360, 540}));
    // 540 idle seconds counted, the last 60 still gathering.
    EXPECT_EQ(secondsToNextBreak(), 1800 - 600 + 540);
}

TEST_F(ActivityTest, NoShiftWithoutTheSmartTimerOrWithTheWindowOpen)
{
    state.settings.SmartTimer = false;
    EXPECT_TRUE(tickFor(600).empty());

    state.settings.SmartTimer = true;
    window->showNormal();
    popNow();
    EXPECT_TRUE(tickFor(600).empty());
    EXPECT_EQ(secondsToNextBreak(), 1200);
}

TEST_F(ActivityTest, ShiftIsCutToOneFullWaitFromNow)
{
    state.timer.WaitMinutes = 10;
    // The last pop came a minute into the idle time (a reminder nobody saw
    // is skipped and counts as one): at 180 idle seconds 480 are left, and
    // adding all 180 would make it 660.
    state.schedule.LastPopSeconds += 60;
    EXPECT_EQ(tickFor(180), std::vector<int>{180});
    EXPECT_EQ(secondsToNextBreak(), 600);
}

TEST_F(ActivityTest, CutLeavingLessThanASecondChangesNothing)
{
    // 200 idle seconds gathered, but the break is a full wait away.
    clock.advanceSeconds(200);
    popNow();
    const QDateTime idleSince = state.timer.IdleSince;
    window->tmrIdle_Timer();
    EXPECT_EQ(state.schedule.LastPopSeconds, SecondsOfDay(clock));
    EXPECT_EQ(state.timer.IdleSince, idleSince) << "the idle count goes on";

    // Five seconds later the cut leaves exactly those five.
    EXPECT_EQ(tickFor(5), std::vector<int>{5});
    EXPECT_EQ(secondsToNextBreak(), 1800);
    EXPECT_EQ(state.timer.IdleSince, clock.now());
}

TEST_F(ActivityTest, ShiftAcrossMidnightMovesTheLastPopToTheNextDay)
{
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(23, 58, 20)));
    state.timer.WaitMinutes = 60;
    window->setInputProbe(std::make_unique<FakeInputProbe>()); // idle from now
    popNow();
    const int16_t day = state.schedule.LastPopDay;
    for (int i = 0; i < 36; ++i) {
        clock.advanceSeconds(5);
        window->tmrIdle_Timer();
    }
    EXPECT_EQ(state.schedule.LastPopDay, day + 1);
    EXPECT_EQ(state.schedule.LastPopSeconds, 80);
}

TEST_F(ActivityTest, InputSinceTheLastTickCountsAsActivity)
{
    clock.advanceSeconds(120);
    probe->inputSinceQuery = true;
    window->tmrIdle_Timer();
    EXPECT_EQ(state.timer.LastActivity, clock.now());
    EXPECT_EQ(state.timer.IdleSince, clock.now());

    // The new idle count starts at the move: no shift 180 s after start-up.
    EXPECT_TRUE(tickFor(170).empty());
    EXPECT_EQ(tickFor(10), std::vector<int>{10});
}

TEST_F(ActivityTest, HeldKeyCountsAtEveryTick)
{
    probe->inputHeld = true;
    for (int i = 0; i < 120; ++i) {
        clock.advanceSeconds(5);
        window->tmrIdle_Timer();
        ASSERT_EQ(state.timer.LastActivity, clock.now()) << "tick " << i;
    }
    EXPECT_EQ(secondsToNextBreak(), 1200) << "no idle time while the key is held";
}

TEST_F(ActivityTest, KeyPressedBeforeStartIsNotActivity)
{
    auto fresh = std::make_unique<FakeInputProbe>();
    fresh->inputSinceQuery = true;
    FakeInputProbe* p = fresh.get();
    window->setInputProbe(std::move(fresh));
    EXPECT_EQ(state.timer.IdleSince, clock.now());

    clock.advanceSeconds(5);
    window->tmrIdle_Timer();
    EXPECT_FALSE(state.timer.LastActivity.isValid());
    EXPECT_EQ(p->queries, 2);

    // A key pressed and released between two ticks counts.
    p->inputSinceQuery = true;
    clock.advanceSeconds(5);
    window->tmrIdle_Timer();
    EXPECT_EQ(state.timer.LastActivity, clock.now());
}

TEST_F(ActivityTest, SourceThatCannotTellLeavesEverythingAsItWas)
{
    probe->canTell = false;
    const QDateTime idleSince = state.timer.IdleSince;
    EXPECT_TRUE(tickFor(600).empty());
    EXPECT_EQ(state.timer.IdleSince, idleSince);
    EXPECT_FALSE(state.timer.LastActivity.isValid());
}
