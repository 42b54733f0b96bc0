/*
 * Checks that translated titles and instructions replace a stretch's own texts only where the
 * language table also holds the matching original title. Records are padded with spaces as in the
 * data files, the lines are added to a LangTable, and TranslateStretchTexts changes the table in
 * place. The results are compared with their padding, so the field widths are checked too.
 */
#include "LangTable.h"
#include "StretchTranslation.h"

#include <gtest/gtest.h>

namespace {

StretchRecord stretch(int16_t number, const QByteArray& title, const QByteArray& instructions)
{
    StretchRecord record;
    record.Number = number;
    record.Duration = 20;
    record.Title = title.leftJustified(64, ' ');
    record.Instructions = instructions.leftJustified(1024, ' ');
    return record;
}

} // namespace

TEST(StretchTranslationTest, TextsAreReplacedWhereTheOriginalTitleMatches)
{
    StretchTable table;
    table[1] = stretch(1, "Neck Side Stretch", "Sit tall.");
    table[2] = stretch(5, "Chin Tuck", "Look ahead.");
    // A distributor's own stretch under a bundled number.
    table[3] = stretch(7, "Our Own Stretch", "Ours.");
    table[4] = stretch(9, "Calf Raises", "Rise.");

    LangTable lang;
    // The keys carry the stretch number, not the element: KELVRA05 belongs to element 2. The
    // lower-case line with spaces must match as well. In the instructions a written \r becomes a
    // real line break, and commas after the second belong to the text.
    lang.addLines("KELVRA01,Original,Neck Side Stretch\r\n"
                  "KELVRA01,Title,Nacken seitlich dehnen\r\n"
                  "KELVRA01,Instructions,Setzen Sie sich aufrecht hin\\rund atmen Sie, ruhig.\r\n"
                  "kelvra05 , original ,Chin Tuck\r\n"
                  "KELVRA05,Title,Doppelkinn\r\n"
                  "KELVRA05,Instructions,Geradeaus blicken.\r\n"
                  "KELVRA07,Original,Finger Spread\r\n"
                  "KELVRA07,Title,Finger spreizen\r\n"
                  "KELVRA07,Instructions,Spreizen.\r\n"
                  // Without its original title, a translation is not trusted.
                  "KELVRA09,Title,Zehenstand\r\n"
                  "KELVRA09,Instructions,Auf die Zehen.\r\n");
    // The 4 is the count of filled elements.
    TranslateStretchTexts(lang, table, 4);

    const struct
    {
        int index;
        QByteArray title;
        QByteArray instructions;
    } expected[] = {
        {1, "Nacken seitlich dehnen", "Setzen Sie sich aufrecht hin\r\nund atmen Sie, ruhig."},
        {2, "Doppelkinn", "Geradeaus blicken."},
        {3, "Our Own Stretch", "Ours."},
        {4, "Calf Raises", "Rise."},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(table[e.index].Title, e.title.leftJustified(64, ' ')) << e.index;
        EXPECT_EQ(table[e.index].Instructions, e.instructions.leftJustified(1024, ' ')) << e.index;
    }
}

TEST(StretchTranslationTest, TextsAreCutToTheirFields)
{
    StretchTable table;
    table[1] = stretch(1, "Eye Break", "Rest.");
    LangTable lang;
    // Both texts are longer than their fields: 80 characters are cut to 64, and 1100 to 1007,
    // followed by 17 spaces up to 1024.
    lang.addLines("KELVRA01,Original,Eye Break\r\nKELVRA01,Title," + QByteArray(80, 't') +
                  "\r\nKELVRA01,Instructions," + QByteArray(1100, 'i') + "\r\n");
    TranslateStretchTexts(lang, table, 1);
    EXPECT_EQ(table[1].Title, QByteArray(64, 't'));
    // The instructions end where the data file's attributes begin.
    EXPECT_EQ(table[1].Instructions, QByteArray(1007, 'i') + QByteArray(17, ' '));
}
