/*
 * Tests how a title and a sentence are set into a fixed box: FitHintText chooses the pixel sizes
 * and line breaks, and WrapWords does the breaking for a given font and width. Results are
 * measured again with QFontMetricsF on the same fonts, so the checks follow whatever font the
 * machine supplies. The cases go from text that fits at the style's full sizes, through text that
 * needs smaller ones, to text that is refused.
 */
#include "TextFit.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

// Shared by all the fitting tests; its width and height are in pixels.
const QSizeF kBox(436, 100);

// Every line of a fitted text is within the box's width at its size.
void expectLinesFit(const FittedText& fit, const TextStyle& style, double width)
{
    // The fonts are built at the sizes the fit chose, not at the style's largest, because a line's
    // width depends on them.
    const QFontMetricsF title(style.titleFont(fit.titlePixels));
    const QFontMetricsF body(style.bodyFont(fit.bodyPixels));
    for (const QString& line : fit.titleLines)
        EXPECT_LE(title.horizontalAdvance(line), width) << line.toStdString();
    for (const QString& line : fit.bodyLines)
        EXPECT_LE(body.horizontalAdvance(line), width) << line.toStdString();
}

TEST(HintText, FitsAShortHintAtTheLargestSizes)
{
    const TextStyle style;
    QString error;
    const auto fit =
        FitHintText(QStringLiteral("Blink often"),
                    QStringLiteral("Blink fully and often to keep your eyes moist."), kBox, style, &error);
    ASSERT_TRUE(fit) << error.toStdString();
    // A short hint must not be shrunk at all: both sizes equal the style's starting values.
    EXPECT_EQ(fit->titlePixels, style.titlePixels);
    EXPECT_EQ(fit->bodyPixels, style.bodyPixels);
    EXPECT_EQ(fit->titleLines, QStringList{"Blink often"});
    EXPECT_EQ(fit->bodyLines.join(' '), QStringLiteral("Blink fully and often to keep your eyes moist."));
    EXPECT_LE(fit->height, kBox.height());
    expectLinesFit(*fit, style, kBox.width());
}

TEST(HintText, StepsTheSizesDownUntilALongerHintFits)
{
    const TextStyle style;
    const QString body = QStringLiteral(
        "Get up at least once an hour: walk around the room, stretch your arms and legs, fetch a drink of "
        "water, look out of the window, and let your whole body change its position for a while.");
    QString error;
    const auto fit = FitHintText(QStringLiteral("Stand up and move"), body, kBox, style, &error);
    ASSERT_TRUE(fit) << error.toStdString();
    EXPECT_LT(fit->bodyPixels, style.bodyPixels);
    EXPECT_GE(fit->bodyPixels, style.smallestBodyPixels);
    // Title and body shrink by the same number of pixels, so the gap between them stays as the
    // style sets it.
    EXPECT_EQ(fit->titlePixels - fit->bodyPixels, style.titlePixels - style.bodyPixels);
    EXPECT_LE(fit->height, kBox.height());
    // Joining the lines with single spaces restores the sentence only if breaks fall at spaces and
    // no word is lost or moved.
    EXPECT_EQ(fit->bodyLines.join(' '), body) << "every word is kept, in order";
    expectLinesFit(*fit, style, kBox.width());
}

TEST(HintText, RefusesWhatCannotBeSetLegibly)
{
    // A hundred and twenty short words can be broken anywhere between them, so it is the height
    // that fails. The single long word below has no place to break, so it is the width.
    const QString tooLong = QStringLiteral("word ").repeated(120).trimmed();
    const QString hugeWord = QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis").repeated(2);
    struct Case
    {
        const char* what;
        QString title;
        QString body;
        const char* message;
    } const cases[] = {
        {"no title", QString(), QStringLiteral("Some text."), "needs a title"},
        {"no sentence", QStringLiteral("Title"), QStringLiteral("   "), "needs a title and a sentence"},
        {"too much text", QStringLiteral("Title"), tooLong, "does not fit"},
        {"a word wider than the box", QStringLiteral("Title"), hugeWord, "wider than a line"},
        {"a title of many lines", QStringLiteral("A very long title ").repeated(6), QStringLiteral("Text."),
         "does not fit"},
    };
    // The messages are fragments looked for within the error. A sentence of blanks alone counts as
    // missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(FitHintText(c.title, c.body, kBox, TextStyle(), &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    }
}

TEST(WrapWords, BreaksBetweenWordsAndFlagsAWordWiderThanTheLine)
{
    const QFont font = TextStyle().bodyFont(16);
    // The width is taken from the first three words in this very font, plus one pixel to spare.
    // The break is thus expected after "fit" whichever font is in use.
    const double width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("three words fit")) + 1;
    // Starts as true so that the first call has to clear it; the second call must then set it
    // again.
    bool tooWide = true;
    EXPECT_EQ(WrapWords(QStringLiteral("three words fit and two more"), font, width, &tooWide),
              (QStringList{"three words fit", "and two more"}));
    EXPECT_FALSE(tooWide);
    // Only the flag matters here: the middle word is longer than the line, while the words around
    // it fit.
    WrapWords(QStringLiteral("a threewordsfitwithoutanyspace b"), font, width, &tooWide);
    EXPECT_TRUE(tooWide);
}

} // namespace
