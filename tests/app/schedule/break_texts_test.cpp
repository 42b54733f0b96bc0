/*
 * Checks the functions that turn minutes and seconds into the texts of the tray tip, the finished
 * window and the countdown window. Functions that need translated words take a lookup function as
 * an argument, so the tests pass small lookups of their own instead of loading a language. Tables
 * of inputs drive the larger tests, and a failing row prints its input.
 */
#include "BreakTexts.h"

#include <gtest/gtest.h>

namespace {

// A language table with bracketed texts, so a test sees which key was used.
QString bracketed(const char* key)
{
    return QStringLiteral("<%1>").arg(QLatin1String(key));
}

// Plays a language that lacks the key; the null string it returns compares equal to "".
QString missing(const char*)
{
    return {};
}

} // namespace

TEST(TwoDigits, LeadingZeroUpToNine)
{
    EXPECT_EQ(TwoDigits(0), "00");
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(9), "09");
    EXPECT_EQ(TwoDigits(10), "10");
    EXPECT_EQ(TwoDigits(12), "12");
    EXPECT_EQ(TwoDigits(123), "123");
    // The sign does not count as a digit, so -5 still gets its zero.
    EXPECT_EQ(TwoDigits(-5), "-05");
}

TEST(TrayTipTimeText, HoursMinutesOrMinutesLeft)
{
    // The clock form starts above 60: 60 stays a plain number with a word, while 61 becomes 1:01.
    const struct
    {
        int32_t minutes;
        const char* text;
    } cases[] = {
        {125, "2:05 <TrayTipTime>"}, {65, "1:05 <TrayTipTime>"},   {61, "1:01 <TrayTipTime>"},
        {130, "2:10 <TrayTipTime>"}, {600, "10:00 <TrayTipTime>"}, {60, "60 <TrayTipLeft>"},
        {2, "2 <TrayTipLeft>"},      {1, "<TrayTipOneMinute>"},    {0, "0 <TrayTipLeft>"},
        {-3, "-3 <TrayTipLeft>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrayTipTimeText(c.minutes, bracketed), QString::fromLatin1(c.text)) << c.minutes;
    EXPECT_EQ(TrayTipTimeText(1, missing), "");
    // The blank after the number stays even when the word is empty.
    EXPECT_EQ(TrayTipTimeText(5, missing), "5 ");
}

TEST(DoneNextText, MinutesWithTheirWord)
{
    const struct
    {
        // A number that is not negative has a blank where the minus sign would stand, so -1
        // follows the caption directly.
        int32_t minutes;
        const char* text;
    } cases[] = {
        {30, "<NextStretchIn> 30 <Minutes>"},     {1, "<NextStretchIn> 1 <Minute>"},
        {0, "<NextStretchIn> 0 <Minutes>"},       {-1, "<NextStretchIn>-1 <Minutes>"},
        {1440, "<NextStretchIn> 1440 <Minutes>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoneNextText(c.minutes, bracketed), QString::fromLatin1(c.text)) << c.minutes;
}

TEST(NextPrefixText, FallsBackWhenTheLanguageHasNone)
{
    EXPECT_EQ(NextPrefixText(bracketed), "<NextStretchIn> ");
    EXPECT_EQ(NextPrefixText(missing), "Next Stretch in ");
    // A text of nothing but blanks counts as no text.
    EXPECT_EQ(NextPrefixText([](const char*) { return QStringLiteral("   "); }), "Next Stretch in ");
}

TEST(NextBreakLabel, CaptionAndBar)
{
    const QString prefix = QStringLiteral("Next in ");
    const struct
    {
        // The bar is the elapsed share of the span in percent: 900 left of 1800 gives 50.
        int32_t seconds, span;
        const char* caption;
        int bar;
    } cases[] = {
        {3725, 7200, "Next in 01:02:05", 48}, // 3475 / 7200 = 48.26 %
        {125, 1800, "Next in 02:05", 93},     // 93.06 %
        {249, 0, "Next in 04:09", 0},         // no span yet
        {900, 1800, "Next in 15:00", 50},      {3600, 3600, "Next in 01:00:00", 0},
        {1, 1800, "Next in 00:01", 100},  // 99.94 %
        {2000, 1800, "Next in 33:20", 0}, // more left than the span
        {59, 40, "Next in 00:59", 0},          {0, 1800, "", 0},
        {36000, 36000, "Next in 10:00:00", 0}, {5, 8, "Next in 00:05", 38}, // 37.5 → 38
        {3, 8, "Next in 00:03", 62},                                        // 62.5 → 62
    };
    for (const auto& c : cases) {
        const NextBreakLabel label = NextBreakLabelFor(c.seconds, c.span, prefix);
        EXPECT_EQ(label.caption, QString::fromLatin1(c.caption)) << c.seconds;
        EXPECT_EQ(label.bar, c.bar) << c.seconds << " of " << c.span;
    }
}

TEST(MessageImageSecondsForSong, SongLengthPlusOneRoundedHalfToEven)
{
    const struct
    {
        // A length of zero or less gives 5 seconds, and a hundred hours (360001 s) is held at the
        // int16_t limit of 32767.
        qint64 lengthMs;
        int16_t seconds;
    } cases[] = {
        {7500, 8},  // 8.5 → 8
        {8500, 10}, // 9.5 → 10
        {8499, 9},  {1, 1}, {0, 5}, {-1, 5}, {60000, 61}, {qint64(100) * 3600 * 1000, 32767},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageImageSecondsForSong(c.lengthMs), c.seconds) << c.lengthMs;
}
