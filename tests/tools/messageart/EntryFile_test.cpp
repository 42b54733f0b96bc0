/*
 * Feeds short texts to ParseContentEntries, the reader of the [id] and key = value lists. One test
 * follows a good text through to its entries and looks them up with FindEntry; the other gives
 * texts with one mistake each and expects no result and an exact message.
 */
#include "EntryFile.h"

#include <gtest/gtest.h>

namespace {

TEST(ContentEntries, ReadsEntriesInOrderWithContinuedValues)
{
    // The sample mixes what the reader must accept: a comment, a blank line, a Windows line
    // ending, an indented continuation, and a key with or without spaces around the equals sign.
    // The three escaped bytes are an en dash in UTF-8.
    const QByteArray text = "# hints\n"
                            "[eye-level]\n"
                            "title = Screen at eye level\n"
                            "text = Set the top of the screen\n"
                            "  at eye level.\r\n"
                            "\n"
                            "[20-20-20]\n"
                            "title=Look away \xe2\x80\x93 far\n";
    QString error;
    const auto entries = ParseContentEntries(text, &error);
    ASSERT_TRUE(entries) << error.toStdString();
    ASSERT_EQ(entries->size(), 2);
    EXPECT_EQ(entries->at(0).id, "eye-level");
    EXPECT_EQ(entries->at(0).line, 2);
    EXPECT_EQ(entries->at(0).values.value("title"), QStringLiteral("Screen at eye level"));
    // The continuation is joined with a single space; its indent and the carriage return are
    // dropped.
    EXPECT_EQ(entries->at(0).values.value("text"), QStringLiteral("Set the top of the screen at eye level."));
    EXPECT_EQ(entries->at(1).id, "20-20-20");
    EXPECT_EQ(entries->at(1).values.value("title"), QStringLiteral("Look away \u2013 far"));
    // The result points into the list itself, so it is valid only as long as the list is there and
    // unchanged.
    EXPECT_EQ(FindEntry(*entries, "20-20-20"), &entries->at(1));
    EXPECT_EQ(FindEntry(*entries, "blink"), nullptr);
}

struct BrokenCase
{
    const char* what;
    QByteArray text;
    const char* message;
};

TEST(ContentEntries, RefusesBrokenListsNamingTheLine)
{
    const BrokenCase cases[] = {
        {"key before any entry", "title = Lost\n", "line 1: title comes before the first [id]"},
        {"id given twice", "[a]\ntitle = A\n[a]\n", "line 3: [a] is given twice"},
        {"key given twice", "[a]\ntitle = A\ntitle = B\n", "line 3: title is given twice in [a]"},
        {"id with capitals", "[Eye]\n", "line 1: \"Eye\" is not an id"},
        {"continuation of nothing", "[a]\n  more words\n", "line 2: an indented line continues nothing"},
        {"a line that is neither", "[a]\njust words\n", "line 2: expected [id] or key = value"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(ParseContentEntries(c.text, &error));
        // The whole message is compared, so a change of wording or line number in the reader must
        // be made here too. For a repeated id or key the line is that of the second occurrence.
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }
}

} // namespace
