/*
 * Feeds small byte bodies in the language-file format to a LangTable and compares the entries it
 * builds, their order and the texts looked up from them. The table-driven part gives each body a
 * fresh table and checks the entries one by one. The separate tests cover key lookup, decoding to
 * Unicode, line-break escapes and the size limits.
 */
#include "LangTable.h"

#include <gtest/gtest.h>

namespace {

struct Entry
{
    // Form and control are written in lower case here because the table stores them that way,
    // while texts and tooltips keep their case.
    const char* form;
    const char* control;
    const char* text;
    const char* toolTip;
};

struct LoaderCase
{
    const char* name;
    QByteArray body;
    // Order matters: the entries are compared by position, so they stand in the order in which the
    // body first names them.
    std::vector<Entry> entries;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of a dump of the struct's bytes.
void PrintTo(const LoaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoaderCases : public ::testing::TestWithParam<LoaderCase>
{
};

// A tooltip line shares the entry of its form and control: "f,optSize(2).ToolTipExtra,tip" is cut
// at ".tooltip", giving control "optsize(2)", which the later text line then fills. Lines with an
// empty control never merge, so a repeated message key gives two entries.
const LoaderCase kLoaderCases[] = {
    {"TextThenToolTipMerge",
     "frmQuit,cmdOK,&Yes\r\nFRMQUIT , CMDOK.ToolTip,Quit now\r\n",
     {{"frmquit", "cmdok", "&Yes", "Quit now"}}},
    {"ToolTipThenTextMerge",
     "FRMQUIT , CMDOK.ToolTip,Quit now\r\nfrmQuit,cmdOK,&Yes\r\n",
     {{"frmquit", "cmdok", "&Yes", "Quit now"}}},
    {"LineBreakEscapesInTextsOnly",
     "Msg,,one\\rtwo\\Rthree\r\nf,c.tooltip,a\\rb\r\n",
     {{"msg", "", "one\r\ntwo\r\nthree", ""}, {"f", "c", "", "a\\rb"}}},
    {"ValueKeepsCommasAndBlanks",
     "Msg,,a, b\r\nMsg, ,  a \r\n",
     {{"msg", "", "a, b", ""}, {"msg", "", "  a ", ""}}},
    {"LinesWithFewerThanTwoCommasAreIgnored",
     "NoComma\r\nOne,comma\r\n\r\n   \r\nk,,v\r\n",
     {{"k", "", "v", ""}}},
    {"LastLineWithoutLineEndIsLost", "a,,1\r\nb,,2", {{"a", "", "1", ""}}},
    {"LineFeedsOnly", "a,,1\nf,c,2\nf,c.tooltip,3\n", {{"a", "", "1", ""}, {"f", "c", "2", "3"}}},
    {"CarriageReturnsOnly", "a,,1\rf,c,2\rf,c.tooltip,3\r", {{"a", "", "1", ""}, {"f", "c", "2", "3"}}},
    {"MixedLineEnds",
     "a,,1\r\r\nb,,2\n\rc,,3\r\n",
     {{"a", "", "1", ""}, {"b", "", "2", ""}, {"c", "", "3", ""}}},
    {"ToolTipForAnUnnamedControlMakesAnEntry",
     "frmMain,cmdGo.ToolTip,Go on\r\n",
     {{"frmmain", "cmdgo", "", "Go on"}}},
    {"DuplicateMessageKeysMakeTwoEntries",
     "Msg,,first\r\nMSG,,second\r\n",
     {{"msg", "", "first", ""}, {"msg", "", "second", ""}}},
    {"ControlNamedTwiceTakesTheLaterText",
     "f,c,one\r\nf,c.tooltip,tip one\r\nf,c,two\r\nf,c.tooltip,tip two\r\n",
     {{"f", "c", "two", "tip two"}}},
    {"ToolTipSuffixEndsTheControlName",
     "f,optSize(2).ToolTipExtra,tip\r\nf,optsize(2),text\r\n",
     {{"f", "optsize(2)", "text", "tip"}}},
    {"SameControlOfAnotherWindowIsAnotherEntry",
     "frmA,cmdOK,OK\r\nfrmB,cmdOK,Yes\r\n",
     {{"frma", "cmdok", "OK", ""}, {"frmb", "cmdok", "Yes", ""}}},
};

} // namespace

TEST_P(LoaderCases, BodyMakesTheseEntries)
{
    const LoaderCase& c = GetParam();
    LangTable table;
    table.addLines(c.body);
    // Stops the test on a wrong count, since the loop below would otherwise index past the table's
    // entries.
    ASSERT_EQ(table.LangCount(), int(c.entries.size()));
    for (size_t i = 0; i < c.entries.size(); ++i) {
        const LangEntry& got = table.entries()[i];
        EXPECT_EQ(got.Form, QByteArray(c.entries[i].form)) << "entry " << i + 1;
        EXPECT_EQ(got.Control, QByteArray(c.entries[i].control)) << "entry " << i + 1;
        EXPECT_EQ(got.Text, QByteArray(c.entries[i].text)) << "entry " << i + 1;
        EXPECT_EQ(got.ToolTip, QByteArray(c.entries[i].toolTip)) << "entry " << i + 1;
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(LangTable, LoaderCases, ::testing::ValuesIn(kLoaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LangText, LooksUpTheFirstEntryOfAKeyInAnyCase)
{
    LangTable table;
    table.addLines("Msg,,first\r\nmsg,,second\r\nfrmQuit,cmdOK,&Yes\r\nNA,,No Action\r\n");
    EXPECT_EQ(table.LangText("MSG"), QStringLiteral("first"));
    EXPECT_EQ(table.LangText("na"), QStringLiteral("No Action"));
    // Control plays no part: the window name is a key like any other.
    EXPECT_EQ(table.LangText("frmquit"), QStringLiteral("&Yes"));
    EXPECT_EQ(table.LangText("Undefined"), QString());
    EXPECT_EQ(LangTable().LangText("Msg"), QString());
}

TEST(LangText, TextsAreWindows1252)
{
    LangTable table;
    // The blanks after \xe9 and \x80 also end those hex escapes, which would otherwise swallow any
    // hex digit that follows.
    table.addLines("Price,,caf\xe9 \x80 5\\r\x93quoted\x94\r\n");
    EXPECT_EQ(table.LangText("Price"), QStringLiteral(u"café € 5\r\n“quoted”"));
    EXPECT_EQ(table.LangTextBytes("Price"), QByteArray("caf\xe9 \x80 5\r\n\x93quoted\x94"));
}

TEST(LangText, ExpandLineBreaksReplacesBothEscapes)
{
    // The compiler leaves a\rb\Rc\\r\x here. In the doubled backslash only the second one pairs
    // with the r, so the first stays in front of the line break, and \x is no escape and stays as
    // it is.
    QByteArray text("a\\rb\\Rc\\\\r\\x");
    ExpandLineBreaks(text);
    EXPECT_EQ(text, QByteArray("a\r\nb\r\nc\\\r\n\\x"));
}

TEST(LangTableLimits, EntriesBeyondTheCountLimitAreDropped)
{
    QByteArray body;
    for (int i = 0; i < LangTable::kMaxEntries + 5; ++i)
        body += "k" + QByteArray::number(i) + ",,v\r\n";
    // This tooltip would need a new entry of its own, so a full table must drop it as well.
    body += "frm,c.tooltip,tip\r\n";
    LangTable table;
    table.addLines(body);
    EXPECT_EQ(table.LangCount(), LangTable::kMaxEntries);
    // Keys count from k0, so with 32767 entries the last one kept is k32766.
    EXPECT_EQ(table.LangText("k32766"), QStringLiteral("v"));
    EXPECT_EQ(table.LangText("k32767"), QString());

    // A line of more than 32766 characters is kept whole.
    LangTable longLine;
    longLine.addLines("Long,," + QByteArray(40000, 'x') + "\n");
    EXPECT_EQ(longLine.LangText("long").size(), 40000);
}
