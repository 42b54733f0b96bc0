/*
 * Tests DayTimer, which gives the seconds since local midnight by taking the local time once as an
 * anchor and counting on from it with the steady count. A new anchor is needed after about a
 * minute, at midnight and when the wall clock jumps, and anchorCount shows how many were taken.
 * FakeClock moves both clocks together in its advance calls, but the wall clock alone in set.
 * Expected values are written out or come from localSeconds, which reads the wall time directly.
 */
#include "Clock.h"
#include "DayTimer.h"
#include "FakeClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

double localSeconds(const FakeClock& clock)
{
    return clock.now().time().msecsSinceStartOfDay() / 1000.0;
}

// Sets the process's time zone for the life of the object.
class ZoneForTest
{
public:
    explicit ZoneForTest(const char* zone)
    {
        // The text is copied because the setenv below may change what getenv points to. An empty
        // m_old means that TZ was not set.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneForTest()
    {
        // A TZ that was not set has to be removed again, since an empty value is not the same as
        // none.
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

} // namespace

TEST(DayTimer, ReadsTheLocalTimeOnceAndFollowsItFromTheSteadyCount)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0, 250)));
    DayTimer timer(clock);
    EXPECT_DOUBLE_EQ(timer.seconds(), 36000.25);
    // A break's fast timer: a reading every 100 ms for most of a minute.
    for (int tick = 1; tick < 590; ++tick) {
        clock.advanceMs(100);
        ASSERT_DOUBLE_EQ(timer.seconds(), localSeconds(clock)) << "tick " << tick;
    }
    EXPECT_EQ(timer.anchorCount(), 1);
    // The anchor is renewed within a minute, so that a new time zone shows.
    clock.advanceMs(2000);
    EXPECT_DOUBLE_EQ(timer.seconds(), localSeconds(clock));
    EXPECT_EQ(timer.anchorCount(), 2);
}

TEST(DayTimer, WrapsToZeroAtMidnight)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 800)));
    DayTimer timer(clock);
    // The reading at 86400 takes a new anchor, so the value starts again at 0 and the count ends
    // at 2.
    const double expected[] = {86399.8, 86399.9, 0.0, 0.1, 0.2};
    for (double seconds : expected) {
        EXPECT_NEAR(timer.seconds(), seconds, 1e-9);
        clock.advanceMs(100);
    }
    EXPECT_EQ(timer.anchorCount(), 2);
}

TEST(DayTimer, FollowsTheWallClockWhenItIsSetOrAfterSuspend)
{
    struct Case
    {
        const char* what;
        QDateTime from;
        QDateTime to;
    };
    const QDate day(2026, 5, 12);
    // Even a 50 ms jump has to be followed. After the day of suspend the time of day has moved by
    // only half a second.
    const Case cases[] = {
        {"set back an hour", QDateTime(day, QTime(10, 0)), QDateTime(day, QTime(9, 0))},
        {"set forward an hour", QDateTime(day, QTime(10, 0)), QDateTime(day, QTime(11, 0))},
        {"set back a second", QDateTime(day, QTime(10, 0)), QDateTime(day, QTime(9, 59, 59))},
        {"set forward by 50 ms", QDateTime(day, QTime(10, 0)), QDateTime(day, QTime(10, 0, 0, 50))},
        {"set back over midnight", QDateTime(day, QTime(0, 0, 5)),
         QDateTime(day.addDays(-1), QTime(23, 59, 50))},
        {"an hour of suspend", QDateTime(day, QTime(23, 30)), QDateTime(day.addDays(1), QTime(0, 30))},
        {"a day of suspend", QDateTime(day, QTime(8, 0)), QDateTime(day.addDays(1), QTime(8, 0, 0, 500))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock(c.from);
        DayTimer timer(clock);
        EXPECT_DOUBLE_EQ(timer.seconds(), localSeconds(clock));
        clock.set(c.to); // the steady count stands still
        EXPECT_DOUBLE_EQ(timer.seconds(), localSeconds(clock));
        clock.advanceMs(1500);
        EXPECT_DOUBLE_EQ(timer.seconds(), localSeconds(clock));
        // One anchor is from the start and one from the jump; the 1.5 s that both clocks then
        // advance need no third.
        EXPECT_EQ(timer.anchorCount(), 2);
    }
}

TEST(DayTimer, FollowsTheLocalTimeWhenTheZoneChangesToSummerTime)
{
    // Central European time, summer time from 02:00 on the last Sunday of
    // March to 03:00 on the last Sunday of October.
    const ZoneForTest zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // Made after the zone is set, so that its local times follow the rule.
    FakeClock clock(QDateTime(QDate(2026, 3, 29), QTime(1, 59, 30)));
    ASSERT_EQ(clock.now().offsetFromUtc(), 3600) << "the zone rule is not applied";
    DayTimer timer(clock);
    EXPECT_DOUBLE_EQ(timer.seconds(), 7170.0);
    clock.advanceSeconds(45); // the clock goes on from 02:00 to 03:00
    ASSERT_EQ(clock.now().time(), QTime(3, 0, 15));
    // Counting on would give 7170 + 45 = 7215, but the skipped hour makes it 10815.
    EXPECT_DOUBLE_EQ(timer.seconds(), 10815.0);
    clock.set(QDateTime(QDate(2026, 10, 25), QTime(2, 59, 50)));
    EXPECT_DOUBLE_EQ(timer.seconds(), 10790.0);
    clock.advanceSeconds(20); // the clock goes back from 03:00 to 02:00
    // Counting on would give 10790 + 20 = 10810, but the hour is repeated, so the time is 02:00:10
    // or 7210.
    EXPECT_DOUBLE_EQ(timer.seconds(), 7210.0);
}

TEST(DayTimer, TheSystemClocksTimerIsTheLocalTimeOfDay)
{
    SystemClock clock;
    for (int i = 0; i < 3; ++i) {
        const int before = QTime::currentTime().msecsSinceStartOfDay();
        const double timer = PlatformTimer(clock);
        const int after = QTime::currentTime().msecsSinceStartOfDay();
        if (after < before)
            continue; // midnight passed between the readings
        // The timer may differ from the wall clock by up to kJumpMs, so both bounds are widened by
        // it.
        EXPECT_GE(timer, before / 1000.0 - DayTimer::kJumpMs / 1000.0);
        EXPECT_LE(timer, after / 1000.0 + DayTimer::kJumpMs / 1000.0);
    }
}
