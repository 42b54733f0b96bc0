/*
 * Checks the date and time texts and the second counts at noon, just after midnight and across a
 * leap-year day change, using a clock set by hand.
 */
#include "Clock.h"
#include "FakeClock.h"

#include <gtest/gtest.h>

TEST(ClockTexts, AmPmFollowsTheHour)
{
    FakeClock clock(QDateTime(QDate(2026, 2, 28), QTime(11, 59, 59)));
    EXPECT_EQ(TimeWithAmPm(clock), QByteArray("11:59:59am"));
    EXPECT_EQ(CurrentDateText(clock), QByteArray("02-28-2026"));
    clock.advanceSeconds(1);
    EXPECT_EQ(TimeWithAmPm(clock), QByteArray("12:00:00pm"));
    EXPECT_EQ(SecondsOfDay(clock), 43200);
    clock.setTime(QTime(0, 0, 1, 500));
    // The half second is dropped here but kept by PlatformTimer.
    EXPECT_EQ(SecondsOfDay(clock), 1);
    EXPECT_DOUBLE_EQ(PlatformTimer(clock), 1.5);
}

TEST(ClockTexts, TodayAdvancesAtMidnight)
{
    FakeClock clock(QDateTime(QDate(2024, 2, 28), QTime(23, 59, 59)));
    const int day = Today(clock);
    clock.advanceSeconds(1);
    EXPECT_EQ(Today(clock), day + 1);
    EXPECT_EQ(SecondsOfDay(clock), 0);
}
