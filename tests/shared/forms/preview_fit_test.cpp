/*
 * Checks by a table of cases that FitPreview gives the largest rectangle of the picture's
 * proportions that fits the box, centred in it, with halves rounded to the even pixel.
 */
#include "PreviewFit.h"

#include <gtest/gtest.h>

TEST(PreviewFit, KeepsProportionsAndCentresAlongTheShorterSide)
{
    struct Case
    {
        const char* what;
        QRect box;
        QSize picture;
        // Given as x, y, width, height. A 400 x 200 picture in a 100 x 100 box gets the full
        // width, 100 * 200 / 400 = 50 of height and an offset of (100 - 50) / 2 = 25. A side of
        // zero in picture or box gives the empty rectangle, so nothing is divided by zero.
        QRect expected;
    } cases[] = {
        {"twice as wide as high: full width, centred vertically",
         {0, 0, 100, 100},
         {400, 200},
         {0, 25, 100, 50}},
        {"twice as high as wide: full height, centred horizontally",
         {0, 0, 100, 100},
         {200, 400},
         {25, 0, 50, 100}},
        {"the box's own place is kept", {10, 20, 100, 100}, {400, 200}, {10, 45, 100, 50}},
        {"same proportions fill the box", {0, 0, 192, 144}, {320, 240}, {0, 0, 192, 144}},
        {"a small picture is enlarged", {0, 0, 100, 50}, {10, 10}, {25, 0, 50, 50}},
        {"a top-down bitmap counts by its height's amount", {0, 0, 100, 100}, {400, -200}, {0, 25, 100, 50}},
        // 100 x 2/3 = 66.7 -> 67; (100 - 67) / 2 = 16.5 -> 16
        {"a half offset goes to the even pixel (down)", {0, 0, 100, 100}, {3, 2}, {0, 16, 100, 67}},
        {"a half offset goes to the even pixel (up)", {0, 0, 103, 100}, {1, 1}, {2, 0, 100, 100}},
        // 5 x 1/2 = 2.5 -> 2, which fits the width of 100
        {"the width at full height rounds halves to even", {0, 0, 100, 5}, {1, 2}, {49, 0, 2, 5}},
        {"a picture without width", {0, 0, 100, 100}, {0, 10}, {}},
        {"a picture without height", {0, 0, 100, 100}, {10, 0}, {}},
        {"an empty box", {0, 0, 0, 0}, {10, 10}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPreview(c.box, c.picture), c.expected) << c.what;
}
