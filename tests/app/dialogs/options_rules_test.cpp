/*
 * Checks the rules behind an options dialog as plain function calls, with no window involved.
 * Tables of input and expected result cover captions for half-hour boxes, the number read from a
 * typed field, the lower limit of an interval, arrow steps, and the mapping between stored
 * settings and button choices. The field cases matter to the others, since arrow steps start from
 * the same reading of the text.
 */
#include "OptionsRules.h"

#include <QString>

#include <gtest/gtest.h>

TEST(OptionsRules, HalfHourCaptionsOnBothClocks)
{
    const struct
    {
        // Counts half hours from midnight, 0 to 47: box 27 is 13 hours and one half, so 1:30pm or
        // 13:30.
        int box;
        bool is24;
        const char* caption;
    } cases[] = {
        {0, false, "12:00am"},  {1, false, "12:30am"}, {19, false, "9:30am"},  {23, false, "11:30am"},
        {24, false, "12:00pm"}, {27, false, "1:30pm"}, {47, false, "11:30pm"}, {0, true, "00:00"},
        {19, true, "09:30"},    {27, true, "13:30"},   {47, true, "23:30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HalfHourCaption(c.box, c.is24), QLatin1String(c.caption))
            << c.box << (c.is24 ? " 24h" : " 12h");
}

TEST(OptionsRules, AFieldReadsItsLeadingNumberRoundedAndHeldToThreeDigits)
{
    // A tie rounds to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Text without a leading
    // number reads as 0, negatives are raised to 0, and 1e9 is held to 999.
    const struct
    {
        const char16_t* text;
        int16_t value;
    } cases[] = {
        {u"45", 45},   {u"045", 45}, {u"7 min", 7}, {u"abc", 0},  {u"", 0},
        {u"2.5", 2},   {u"3.5", 4},  {u"0.4", 0},   {u"9e1", 90}, {u"1e9", 999},
        {u"999", 999}, {u"-0.4", 0}, {u"-5", 0},    {u"1e-9", 0}, {u"  12", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldValue(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(OptionsRules, NegativeReadingsAndTheMinimum)
{
    EXPECT_TRUE(ReadsNegative(u"-5"));
    EXPECT_TRUE(ReadsNegative(u"-0.5"));
    // A lone minus sign holds no number, and minus zero is not below zero, so neither counts as
    // negative.
    EXPECT_FALSE(ReadsNegative(u"-"));
    EXPECT_FALSE(ReadsNegative(u"-0"));
    EXPECT_FALSE(ReadsNegative(u"5-"));

    // A minimum of zero or less still leaves 1 as the lowest interval.
    EXPECT_EQ(IntervalLowerBound(0), 1);
    EXPECT_EQ(IntervalLowerBound(-3), 1);
    EXPECT_EQ(IntervalLowerBound(20), 20);

    EXPECT_TRUE(IntervalBelowMinimum(u"15", 20));
    // The comparison uses the unrounded number: 19.9 would round to 20 and pass, yet it must be
    // reported as too low.
    EXPECT_TRUE(IntervalBelowMinimum(u"19.9", 20));
    EXPECT_TRUE(IntervalBelowMinimum(u"abc", 20));
    EXPECT_FALSE(IntervalBelowMinimum(u"20", 20));
    EXPECT_FALSE(IntervalBelowMinimum(u"1e9", 20));
    EXPECT_FALSE(IntervalBelowMinimum(u"0", 0)) << "no minimum: anything goes";
}

TEST(OptionsRules, ArrowsStepWithinTheirBounds)
{
    const struct
    {
        const char16_t* text;
        // The step starts from the rounded, held value: 1e9 becomes 999 and steps down to 998, and
        // 2.5 becomes 2 and steps up to 3. Stepping up from below the lower bound moves by one, 5
        // to 6, without jumping to 20.
        int step, lower, upper;
        std::optional<int> next;
    } cases[] = {
        {u"30", +1, 1, 999, 31},
        {u"30", -1, 1, 999, 29},
        {u"21", -1, 20, 999, 20},
        {u"20", -1, 20, 999, std::nullopt},
        {u"5", -1, 20, 999, std::nullopt}, // below the minimum it never goes further down
        {u"5", +1, 20, 999, 6},
        {u"999", +1, 1, 999, std::nullopt},
        {u"1e9", -1, 1, 999, 998},
        {u"abc", +1, 1, 99, 1},
        {u"abc", -1, 1, 99, std::nullopt},
        {u"99", +1, 1, 99, std::nullopt},
        {u"1", -1, 1, 99, std::nullopt},
        {u"2.5", +1, 1, 99, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArrowStep(QStringView(c.text), c.step, c.lower, c.upper), c.next)
            << QString::fromUtf16(c.text).toStdString() << " step " << c.step;
}

TEST(OptionsRules, SettingsMapOntoTheOptionButtonsAndBack)
{
    const struct
    {
        int16_t sound;
        SoundChoice choice;
        // Differs from the input where the setting is unknown: 3 and -1 both select Between and
        // are saved as 1.
        int16_t saved;
    } sounds[] = {{0, SoundChoice::None, 0},
                  {1, SoundChoice::Between, 1},
                  {2, SoundChoice::During, 2},
                  {3, SoundChoice::Between, 1},
                  {-1, SoundChoice::Between, 1}};
    for (const auto& c : sounds) {
        EXPECT_EQ(SoundChoiceOf(c.sound), c.choice) << c.sound;
        EXPECT_EQ(SoundOf(SoundChoiceOf(c.sound)), c.saved) << c.sound;
    }
    const struct
    {
        int16_t position;
        StretchNowChoice choice;
        // Unknown positions such as 0 and 3 fall back to Center, which saves 1.
        int16_t saved;
    } positions[] = {{1, StretchNowChoice::Center, 1},
                     {2, StretchNowChoice::LowerRight, 2},
                     {6, StretchNowChoice::Balloon, 6},
                     {0, StretchNowChoice::Center, 1},
                     {3, StretchNowChoice::Center, 1}};
    for (const auto& c : positions) {
        EXPECT_EQ(StretchNowChoiceOf(c.position), c.choice) << c.position;
        EXPECT_EQ(StretchNowPosOf(StretchNowChoiceOf(c.position)), c.saved) << c.position;
    }
}
