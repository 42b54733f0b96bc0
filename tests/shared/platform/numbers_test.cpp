/*
 * Checks two number helpers against tables of inputs and exact results: rounding a double to an
 * int, and reading the number at the start of a text.
 */
#include "LeadingDecimal.h"
#include "RoundHalfEven.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    // 2.5 and 3.5 go to the even 2 and 4, while 2.5001 is past halfway and goes to 3. Values
    // beyond int stop at its limits, and NaN gives 0.
    const struct
    {
        double value;
        int rounded;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {-2.6, -3},
        {7.0, 7},
        {0.0, 0},
        {8.5, 8},
        {9.5, 10},
        {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(LeadingDecimal, ReadsTheNumberATextBeginsWith)
{
    // Reading stops at the first character that does not fit: 12abc gives 12, and 4e+ gives 4
    // because its exponent has no digits. Too large a number stops at the largest finite double.
    const struct
    {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"30", 30.0},
        {u"  12abc", 12.0},
        {u"-5", -5.0},
        {u"+7", 7.0},
        {u"2.5", 2.5},
        {u".5", 0.5},
        {u"3.", 3.0},
        {u"1e9", 1e9},
        {u"2.5E-1", 0.25},
        {u"4e", 4.0},
        {u"4e+", 4.0},
        {u"abc", 0.0},
        {u"", 0.0},
        {u"-", 0.0},
        {u".", 0.0},
        {u"inf", 0.0},
        {u"0x1F", 0.0},
        {u"1e999", std::numeric_limits<double>::max()},
        {u"-1e999", -std::numeric_limits<double>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingDecimal(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(LeadingDecimal, ReadsAThousandCharacterTextOfDigits)
{
    const QString digits(1000, u'9');
    // Reading only some of the digits would give a smaller number and fail.
    EXPECT_EQ(LeadingDecimal(digits), std::numeric_limits<double>::max());
}
