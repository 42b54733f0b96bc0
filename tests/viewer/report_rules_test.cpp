/*
 * Checks the rules behind the report without opening a window: which days a range keeps, how the
 * date dialog's answer becomes a range and a caption, where a month ends, how action codes are
 * named and counted, how file filters are converted and how the fields of a record become text.
 * Most tests pass fixed inputs to a function and compare the result, several of them from a table
 * of cases.
 */
#include "ActionNames.h"
#include "DateRange.h"
#include "FileFilter.h"
#include "RecordTexts.h"
#include "ViewerTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

TEST(DateRange, KeepsDaysOneAndAboveWithinBothEndsInclusive)
{
    // Zero at both ends means no restriction, yet days below 1 are still left out.
    const DateRange all{0, 0};
    EXPECT_TRUE(KeepsRecord(all, 1));
    EXPECT_TRUE(KeepsRecord(all, 32767));
    EXPECT_FALSE(KeepsRecord(all, 0)) << "a day 0 is never listed";
    EXPECT_FALSE(KeepsRecord(all, -5));

    const DateRange range{100, 200};
    EXPECT_FALSE(KeepsRecord(range, 99));
    EXPECT_TRUE(KeepsRecord(range, 100));
    EXPECT_TRUE(KeepsRecord(range, 200));
    EXPECT_FALSE(KeepsRecord(range, 201));

    const DateRange oneDay{150, 150};
    EXPECT_TRUE(KeepsRecord(oneDay, 150));
    EXPECT_FALSE(KeepsRecord(oneDay, 151));
    EXPECT_FALSE(KeepsRecord(DateRange{200, 100}, 150)) << "a reversed range keeps nothing";
}

TEST(DateRange, TheDialogsAnswerDecidesWhetherTheListIsFilledAgain)
{
    struct Case
    {
        DateRange answer;
        bool refill;
        DateRange after;
    };
    // A From of -1 is turned into 0 and fills the list. The -7 is negative too, but it neither
    // fills the list nor is reset.
    const Case cases[] = {
        {{-1, 0}, true, {0, 0}},        // All Dates: no restriction, filled again
        {{0, 0}, false, {0, 0}},        // Cancel, or the frame closed on no restriction
        {{100, 120}, true, {100, 120}}, // OK, or the frame closed on a range
        {{-7, 3}, false, {-7, 3}},
    };
    for (const Case& c : cases) {
        // SettleDialogRange changes its argument in place, so it works on a copy of the case.
        DateRange range = c.answer;
        EXPECT_EQ(SettleDialogRange(range), c.refill) << c.answer.From;
        EXPECT_EQ(range.From, c.after.From);
        EXPECT_EQ(range.To, c.after.To);
    }
}

TEST(DateRange, CaptionNamesTheRangeOrNoRestriction)
{
    const LangTable language = TestLanguage();
    EXPECT_EQ(RangeCaption({0, 0}, language), QStringLiteral("All dates"));
    EXPECT_EQ(RangeCaption({Day("2024-02-01"), Day("2024-02-29")}, language),
              QStringLiteral("From 2024-02-01 To 2024-02-29"));
}

TEST(DateRange, MonthRunsToItsRealLastDay)
{
    struct Case
    {
        QDate today, first, last;
    };
    // 2000 is a leap year because 400 divides it, while 2100 is not. The day passed in may itself
    // be the first or the last of its month.
    const Case cases[] = {
        {QDate(2024, 2, 15), QDate(2024, 2, 1), QDate(2024, 2, 29)}, // leap year
        {QDate(2023, 2, 15), QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {QDate(2000, 2, 1), QDate(2000, 2, 1), QDate(2000, 2, 29)},
        {QDate(2100, 2, 28), QDate(2100, 2, 1), QDate(2100, 2, 28)},
        {QDate(2024, 4, 30), QDate(2024, 4, 1), QDate(2024, 4, 30)},
        {QDate(2024, 12, 31), QDate(2024, 12, 1), QDate(2024, 12, 31)},
    };
    for (const Case& c : cases) {
        const auto [first, last] = MonthBounds(c.today);
        EXPECT_EQ(first, c.first) << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(last, c.last) << c.today.toString(Qt::ISODate).toStdString();
    }
    // Counting starts with 1980-01-01 as day 1, which leaves 0 free to mean no restriction.
    EXPECT_EQ(DayNumberOf(QDate(1980, 1, 1)), 1);
    EXPECT_EQ(DayNumberOf(QDate(2024, 2, 29)), Day("02-29-2024"));
}

TEST(ActionNames, CodesZeroToSevenHaveTheirOwnNameOthersThatOfCodeZero)
{
    const ActionNameTable names = LoadActionNames(TestLanguage());
    EXPECT_EQ(GetAction(names, 0), QStringLiteral("N/A"));
    EXPECT_EQ(GetAction(names, 1), QStringLiteral("Stretch Now"));
    EXPECT_EQ(GetAction(names, 3), QStringLiteral("Stretch In One"));
    EXPECT_EQ(GetAction(names, 4), QStringLiteral("Stretch In Five"));
    EXPECT_EQ(GetAction(names, 6), QStringLiteral("Cancel Stretch"));
    EXPECT_EQ(GetAction(names, 7), QStringLiteral("Timed Out"));
    EXPECT_EQ(GetAction(names, 2), QString()) << "the unused codes have an empty name";
    EXPECT_EQ(GetAction(names, 5), QString());
    // Codes 8 to 10 take the name of code 0 although the counts below still have a slot for code
    // 10.
    for (const int other : {8, 9, 10, 11, -1, -32768, 32767})
        EXPECT_EQ(GetAction(names, other), QStringLiteral("N/A")) << other;
}

TEST(ActionCounts, CountPastThe16BitLimitAndIgnoreCodesOutsideTheTable)
{
    ActionCounts counts;
    for (int i = 0; i < 40000; ++i)
        counts.add(1);
    // Of these three only 10 has a slot. The sum of 40000 + 1 = 40001 shows that -1 and 11 were
    // not added to some other slot.
    counts.add(-1);
    counts.add(11);
    counts.add(10);
    EXPECT_EQ(counts.count[1], 40000);
    EXPECT_EQ(counts.count[10], 1);
    EXPECT_EQ(std::accumulate(counts.count.begin(), counts.count.end(), int64_t{0}), 40001);
    // The leading blank stands where a minus sign would, so -3 comes out without one.
    EXPECT_EQ(CountCaption(40000), QStringLiteral(" 40000"));
    EXPECT_EQ(CountCaption(0), QStringLiteral(" 0"));
    EXPECT_EQ(CountCaption(-3), QStringLiteral("-3"));
    EXPECT_EQ(CountCaption(5'000'000'000), QStringLiteral(" 5000000000"));
}

TEST(FileFilter, CommonDialogPairsBecomeQtFilters)
{
    struct Case
    {
        const char* common;
        const char* qt;
    };
    // Each pair is a description, a bar and the patterns. Semicolons between patterns become
    // blanks and *.* becomes *. A description that already ends in its own pattern does not get it
    // twice, while "Text files (*.txt)" with *.csv gets a second bracket because the two differ.
    const Case cases[] = {
        {"Statistics Files (*.stt)|*.stt|All Files (*.*)|*.*", "Statistics Files (*.stt);;All Files (*)"},
        {"Statistics|*.stt", "Statistics (*.stt)"},
        {"Statistics files (*.stt)|*.stt|All files (*)|*", "Statistics files (*.stt);;All files (*)"},
        {"Data (*.stt;*.dat)|*.stt;*.dat", "Data (*.stt *.dat)"},
        {"Text files (*.txt)|*.csv",
         "Text files (*.txt) (*.csv)"}, // the pattern, not the description, filters
        {"|*.csv", "(*.csv)"},
        {"", ""},
        {"Statistics", ""},     // no pattern: no filter
        {"A|*.a|B", "A (*.a)"}, // an incomplete last pair is left out
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtFileFilter(QString::fromLatin1(c.common)), QString::fromLatin1(c.qt)) << c.common;
}

TEST(RecordTexts, TrimsAsTheSharedNameHelperDoesAndCachesTexts)
{
    // The 128 letters fill the field to its last byte, so there is no blank to trim, and the empty
    // name leaves nothing but blanks.
    for (const QByteArray& name : {QByteArray("ann"), QByteArray("  two words  "), QByteArray(""),
                                   QByteArray("tab\t"), QByteArray(128, 'x'), QByteArray("a,b")}) {
        const auto field = PadName(name);
        const TrimmedBytes trimmed = TrimmedField(field.data(), StatRecord::kNameSize);
        EXPECT_EQ(QByteArray(trimmed.data, trimmed.size), TrimmedName(field)) << name.constData();
    }
    RecordTexts texts;
    EXPECT_EQ(texts.date(1), QByteArray("1980-01-01"));
    EXPECT_EQ(texts.date(Day("2024-02-29")), QByteArray("2024-02-29"));
    EXPECT_EQ(texts.time(0), QByteArray("00:00:00"));
    // 86399 is the last second of a day: 23 * 3600 + 59 * 60 + 59. The 100000 below lies past it.
    EXPECT_EQ(texts.time(86399), QByteArray("23:59:59"));
    EXPECT_EQ(texts.time(100000), Num2Time(100000)) << "a damaged time is still written as Num2Time gives it";
}

TEST(ActionNames, TheExportTakesTheLanguageFilesOwnBytes)
{
    // The two high bytes are Windows-1252 for é and the euro sign. The byte table must hand them
    // on unchanged, while the text table decodes them. 0x80 is a control character in Latin-1, so
    // the last check tells the two encodings apart.
    const LangTable language = TestLanguage("CancelStretch,,Annul\xe9\r\nNA,,\x80 none\r\n");
    const ActionNameBytes bytes = LoadActionNameBytes(language);
    EXPECT_EQ(bytes[6], QByteArray("Annul\xe9"));
    EXPECT_EQ(bytes[0], QByteArray("\x80 none"));
    EXPECT_EQ(bytes[1], QByteArray()) << "a key the file lacks gives no name";
    const ActionNameTable texts = LoadActionNames(language);
    EXPECT_EQ(texts[6], QStringLiteral("Annul\u00e9"));
    EXPECT_EQ(texts[0], QStringLiteral("\u20ac none"));
}
