/*
 * Draws hint pictures and finds out what changed between two of them by the rectangle around their
 * differing pixels. HintPictureLayout gives the areas for drawing and text, and the tests hold
 * each kind of change to its own area: other text must stay in the text area, other labels in the
 * drawing area. The bundled hints are also matched against the list of drawings, so that neither
 * side has one the other lacks.
 */
#include "EntryFile.h"
#include "HintDrawings.h"
#include "HintPicture.h"
#include "TestFolders.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

QString sourceFolder()
{
    // The folder given at run time comes first, with the compiled-in path as the fallback.
    const QString named = SourceFolder();
    return named.isEmpty() ? QStringLiteral(KELVARA_TEST_SOURCE_DIR) : named;
}

QList<ContentEntry> bundledHints()
{
    QString error;
    const auto entries = ParseContentEntries(
        ReadFileBytes(sourceFolder() + QStringLiteral("/content/hints/hints.txt")), &error);
    // ASSERT macros return without a value and cannot be used in a function that returns a list. A
    // failed read is therefore reported here and an empty list handed on, which then fails the
    // caller's count.
    EXPECT_TRUE(entries) << error.toStdString();
    return entries.value_or(QList<ContentEntry>{});
}

// The smallest rectangle holding every pixel in which two pictures differ.
QRect differences(const QImage& a, const QImage& b)
{
    // Begins as a null rectangle. Uniting it with the first differing pixel gives just that pixel,
    // and later ones stretch it; two equal pictures leave it empty. The loops follow the size of
    // a, so b must be at least as large.
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST(BundledHints, EveryHintHasItsOwnDrawingAndItsTextFits)
{
    const QList<ContentEntry> hints = bundledHints();
    EXPECT_GE(hints.size(), 12);
    const HintPictureLayout layout;
    QSet<QByteArray> drawingsUsed;
    QList<QImage> drawings;
    for (const ContentEntry& hint : hints) {
        SCOPED_TRACE(hint.id.toStdString());
        EXPECT_TRUE(HasHintDrawing(hint.id));
        drawingsUsed.insert(hint.id);
        QString error;
        const auto picture =
            MakeHintPicture(hint.id, hint.values.value("title"), hint.values.value("text"), layout, &error);
        ASSERT_TRUE(picture) << error.toStdString();
        EXPECT_EQ(picture->size(), QSize(480, 360));
        // Only the drawing area is cut out for comparison. Whole pictures would differ by their
        // titles and texts even if two hints shared a drawing.
        const QImage drawing = picture->copy(layout.drawingArea().toRect());
        for (const QImage& other : drawings)
            EXPECT_NE(drawing, other) << "each hint is drawn differently";
        drawings.append(drawing);
    }
    // Each hint was found to have a drawing above, and the set drops repeats, so equal counts mean
    // that no drawing is left over.
    EXPECT_EQ(drawingsUsed.size(), HintDrawingIds().size()) << "every drawing is used by a hint";
}

TEST(HintPicture, KeepsTheTextInItsPanel)
{
    // Another text changes only pixels of the text area: nothing spills
    // over the drawing or the frame.
    const HintPictureLayout layout;
    QString error;
    // Both pictures use the blink drawing, so only the title and sentence can make them differ.
    const auto one =
        MakeHintPicture("blink", QStringLiteral("Blink"), QStringLiteral("Short."), layout, &error);
    const auto other = MakeHintPicture(
        "blink", QStringLiteral("Blink often, and then blink a little more"),
        QStringLiteral("A much longer sentence that needs several lines of the panel, so that it reaches "
                       "far down and right to the edge of the text area of the picture, and then some "
                       "more words to fill it."),
        layout, &error);
    ASSERT_TRUE(one && other) << error.toStdString();
    const QRect changed = differences(*one, *other);
    // Without a difference the containment check below would prove nothing about where text goes.
    ASSERT_FALSE(changed.isEmpty());
    // toAlignedRect rounds outwards to whole pixels, so a pixel only partly covered by the text
    // area still counts as inside.
    EXPECT_TRUE(layout.textArea().toAlignedRect().contains(changed))
        << changed.x() << "," << changed.y() << " " << changed.width() << "x" << changed.height();
}

TEST(HintPicture, IsTheSameEveryTimeAndRefusesAnUnknownDrawing)
{
    const HintPictureLayout layout;
    QString error;
    const auto a =
        MakeHintPicture("mouse", QStringLiteral("Mouse"), QStringLiteral("Close by."), layout, &error);
    const auto b =
        MakeHintPicture("mouse", QStringLiteral("Mouse"), QStringLiteral("Close by."), layout, &error);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);

    EXPECT_FALSE(MakeHintPicture("juggling", QStringLiteral("T"), QStringLiteral("S."), layout, &error));
    // The title and sentence here are acceptable, which leaves the unknown drawing as the reason
    // for the refusal.
    EXPECT_EQ(error, QStringLiteral("there is no drawing \"juggling\""));
}

TEST(HintPicture, LabelsChangeOnlyTheWordsOfTheirDrawing)
{
    const HintPictureLayout layout;
    QString error;
    const QString title = QStringLiteral("Title");
    const QString text = QStringLiteral("Text.");
    // The second case gives one label where the first gives three, so a list shorter than the
    // drawing's words must be accepted as well.
    const struct
    {
        const char* drawing;
        QStringList labels;
        bool changes;
    } cases[] = {
        {"20-20-20",
         {QStringLiteral("alle 20 Min."), QStringLiteral("6 m entfernt"), QStringLiteral("20 Sek.")},
         true},
        {"20-20-20", {QStringLiteral("alle 20 Min.")}, true},
        {"move", {QStringLiteral("jede Stunde")}, true},
        // Drawings without words ignore labels.
        {"blink", {QStringLiteral("x")}, false},
    };
    for (const auto& c : cases) {
        const auto plain = MakeHintPicture(c.drawing, title, text, layout, &error);
        // Differs from the plain picture in the labels alone, so every changed pixel comes from
        // them.
        const auto labelled = MakeHintPicture(c.drawing, title, text, layout, &error, c.labels);
        ASSERT_TRUE(plain && labelled) << c.drawing << " " << error.toStdString();
        const QRect changed = differences(*plain, *labelled);
        EXPECT_EQ(!changed.isEmpty(), c.changes) << c.drawing;
        // A drawing that ignores its labels leaves no rectangle to place.
        if (!changed.isEmpty()) {
            EXPECT_TRUE(layout.drawingArea().toAlignedRect().contains(changed)) << c.drawing;
        }
    }
    // The English words are the labels' defaults.
    const auto english = MakeHintPicture("move", title, text, layout, &error, {QStringLiteral("every hour")});
    // Passing the default wording explicitly must give the same pixels as passing no labels.
    EXPECT_EQ(*english, *MakeHintPicture("move", title, text, layout, &error));
}

} // namespace
