/*
 * Checks how a translation's lines are completed from a default's. Each test joins the two byte
 * arrays with WithFallbackLines, loads the result into a fresh LangTable and reads it back through
 * LangText or the raw entries. A translated text must win, and a missing one must come from
 * kDefault.
 */
#include "LangTable.h"
#include "LanguageFallback.h"

#include <gtest/gtest.h>

namespace {

// The last two lines have fewer than two commas and must give no entry. The other six give five,
// as cmdOK and its ToolTip share one.
const QByteArray kDefault = "MessageBox,,Kelvara\r\n"
                            "Minutes,,minutes.\r\n"
                            "frmQuit,frmQuit,Quit Kelvara\r\n"
                            "frmQuit,cmdOK,OK\r\n"
                            "frmQuit,cmdOK.ToolTip,Quit now\r\n"
                            "frmQuit,cmdCancel,Cancel\r\n"
                            "# a note, one comma\r\n"
                            "a note without enough commas\r\n";

// Names are compared byte for byte with the stored ones, so callers pass them in lower case.
const LangEntry* entryFor(const LangTable& table, const char* form, const char* control)
{
    for (const LangEntry& entry : table.entries())
        if (entry.Form == form && entry.Control == control)
            return &entry;
    return nullptr;
}

} // namespace

TEST(LanguageFallbackTest, TranslatedTextsWinAndMissingOnesComeFromTheDefault)
{
    // The second line differs from the default's in case and blanks, yet must count as the same
    // control.
    const QByteArray german = "Minutes,,Minuten.\r\n"
                              "FRMQUIT , CMDOK,Ja\r\n"
                              "frmQuit,cmdCancel.ToolTip,Nicht beenden\n";
    LangTable table;
    table.addLines(WithFallbackLines(german, kDefault));

    EXPECT_EQ(table.LangText("Minutes"), QStringLiteral("Minuten."));
    EXPECT_EQ(table.LangText("MessageBox"), QStringLiteral("Kelvara"));
    const struct
    {
        const char* control;
        QByteArray text;
        QByteArray toolTip;
    } expected[] = {
        {"frmquit", "Quit Kelvara", ""},
        {"cmdok", "Ja", "Quit now"},
        {"cmdcancel", "Cancel", "Nicht beenden"},
    };
    for (const auto& e : expected) {
        const LangEntry* entry = entryFor(table, "frmquit", e.control);
        ASSERT_NE(entry, nullptr) << e.control;
        EXPECT_EQ(entry->Text, e.text) << e.control;
        EXPECT_EQ(entry->ToolTip, e.toolTip) << e.control;
    }
    // Lines the loader ignores are not carried over as entries.
    EXPECT_EQ(table.LangCount(), 5);
}

TEST(LanguageFallbackTest, AnEmptyTranslatedTextIsAGivenText)
{
    // A translation may empty a tooltip on purpose; only a line it does not
    // have at all is taken from the default.
    LangTable table;
    table.addLines(WithFallbackLines("frmQuit,cmdOK.ToolTip,\r\n", kDefault));
    const LangEntry* entry = entryFor(table, "frmquit", "cmdok");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Text, "OK");
    EXPECT_EQ(entry->ToolTip, "");
}

TEST(LanguageFallbackTest, AnUnfinishedLastLineDoesNotJoinTheDefaultLines)
{
    LangTable table;
    // Put straight in front of the default, the cut line would run into it as
    // KelMessageBox,,Kelvara. The complete default text has to win over Kel.
    table.addLines(WithFallbackLines("Minutes,,Minuten.\r\nMessageBox,,Kel", kDefault));
    EXPECT_EQ(table.LangText("MessageBox"), QStringLiteral("Kelvara"));
    EXPECT_EQ(table.LangText("Minutes"), QStringLiteral("Minuten."));
}
