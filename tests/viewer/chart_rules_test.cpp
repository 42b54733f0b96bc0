/*
 * Pins the rules the chart is built on, without opening a window. Records go from memory through
 * an encoded file image into one scan, whose tally is then cut into bars: ChartSpan picks the
 * first and last day, BarCount tells how many bars that makes and GroupOutcomes fills them. The
 * other tests take single pieces by hand, such as one bucket, one encoded record or one file name.
 * Scan and MonthBoundary are shared by the tests that need a scanned file; no state is kept from
 * one test to the next.
 */
#include "ChartFile.h"
#include "DayTally.h"
#include "NameFilter.h"
#include "NamesSeen.h"
#include "OutcomeBuckets.h"
#include "OutcomeChart.h"
#include "StatFileScan.h"
#include "ViewerTestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Counts = std::array<int64_t, kOutcomeKinds>;

// What one pass over the records tallies, as the window and the command
// line get it.
ScanResult Scan(const std::vector<StatRecord>& records, const DateRange& range = {},
                const NameFilter& filter = {})
{
    // The buffer reads from this array instead of a copy, so the array has to be declared first
    // and outlive the device.
    QByteArray bytes = StatFileBytes(records);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return ScanStatFile(device, static_cast<int>(records.size()), range, filter,
                        [](std::span<const uint32_t>, const ActionCounts&) { return true; });
}

struct Bar
{
    const char* first;
    const char* last;
    Counts counts; // Begun, DelayedOne, DelayedFive, Cancelled, TimedOut, NoAction, Other
};

// Records on both sides of the end of January 2024 (the 29th is a Monday,
// 4 February a Sunday), with unknown codes and damaged days.
std::vector<StatRecord> MonthBoundary()
{
    // Eleven records, of which nine have a usable day: those with day 0 and day -5 drop out. The
    // codes 9 and -2 on 4 February both end as Other, which is the 2 in the last place of the
    // expected bars.
    return {
        MakeRecord(Day("2024-01-29"), 0, 1),  MakeRecord(Day("2024-01-31"), 0, 3),
        MakeRecord(Day("2024-01-31"), 60, 1), MakeRecord(0, 0, 1),
        MakeRecord(Day("2024-02-01"), 0, 6),  MakeRecord(Day("2024-02-04"), 0, 7),
        MakeRecord(Day("2024-02-04"), 0, 9),  MakeRecord(-5, 0, 1),
        MakeRecord(Day("2024-02-04"), 0, -2), MakeRecord(Day("2024-02-05"), 0, 0),
        MakeRecord(Day("2024-02-05"), 0, 4),
    };
}

} // namespace

TEST(OutcomeKinds, EveryCodeFallsIntoOneKind)
{
    struct Case
    {
        int code;
        OutcomeKind kind;
    };
    // Holes between the known codes (2, 5, 8) count as Other, just like negative codes and the two
    // ends of the signed 16-bit range.
    const Case cases[] = {
        {0, OutcomeKind::NoAction},   {1, OutcomeKind::Begun},       {2, OutcomeKind::Other},
        {3, OutcomeKind::DelayedOne}, {4, OutcomeKind::DelayedFive}, {5, OutcomeKind::Other},
        {6, OutcomeKind::Cancelled},  {7, OutcomeKind::TimedOut},    {8, OutcomeKind::Other},
        {10, OutcomeKind::Other},     {11, OutcomeKind::Other},      {-1, OutcomeKind::Other},
        {-32768, OutcomeKind::Other}, {32767, OutcomeKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutcomeKindOf(c.code), c.kind) << c.code;
    for (int kind = 0; kind < kOutcomeKinds; ++kind) {
        const int code = OutcomeActionCode(static_cast<OutcomeKind>(kind));
        // A negative answer means that no single code stands for the kind, so there is nothing to
        // map back.
        if (code >= 0) {
            EXPECT_EQ(OutcomeKindOf(code), static_cast<OutcomeKind>(kind)) << "kind " << kind;
        }
    }
    EXPECT_EQ(OutcomeActionCode(OutcomeKind::Other), -1);
}

TEST(OutcomeBuckets, GroupsTheOnePassTallyByDayWeekAndMonth)
{
    const ScanResult scan = Scan(MonthBoundary());
    EXPECT_EQ(scan.tally.firstDay(), Day("2024-01-29")) << "days 0 and below are never tallied";
    EXPECT_EQ(scan.tally.lastDay(), Day("2024-02-05"));

    struct Case
    {
        const char* label;
        DateRange range;
        ChartGrouping grouping;
        Qt::DayOfWeek weekStart;
        std::vector<Bar> bars;
    };
    const DateRange all{};
    const DateRange february{Day("2024-02-01"), Day("2024-02-29")};
    // The first and last bar are cut to the span. With weeks from Sunday the first bar starts on
    // Monday 29 January, where the records start, not on Sunday the 28th; it ends on Saturday 3
    // February, so the three records of Sunday the 4th move to the second bar: one timed out and
    // two others.
    const Case cases[] = {
        {"months",
         all,
         ChartGrouping::Month,
         Qt::Monday,
         {{"2024-01-29", "2024-01-31", {2, 1, 0, 0, 0, 0, 0}},
          {"2024-02-01", "2024-02-05", {0, 0, 1, 1, 1, 1, 2}}}},
        {"weeks from Monday",
         all,
         ChartGrouping::Week,
         Qt::Monday,
         {{"2024-01-29", "2024-02-04", {2, 1, 0, 1, 1, 0, 2}},
          {"2024-02-05", "2024-02-05", {0, 0, 1, 0, 0, 1, 0}}}},
        {"weeks from Sunday",
         all,
         ChartGrouping::Week,
         Qt::Sunday,
         {{"2024-01-29", "2024-02-03", {2, 1, 0, 1, 0, 0, 0}},
          {"2024-02-04", "2024-02-05", {0, 0, 1, 0, 1, 1, 2}}}},
        {"days, with the empty days between",
         all,
         ChartGrouping::Day,
         Qt::Monday,
         {{"2024-01-29", "2024-01-29", {1, 0, 0, 0, 0, 0, 0}},
          {"2024-01-30", "2024-01-30", {}},
          {"2024-01-31", "2024-01-31", {1, 1, 0, 0, 0, 0, 0}},
          {"2024-02-01", "2024-02-01", {0, 0, 0, 1, 0, 0, 0}},
          {"2024-02-02", "2024-02-02", {}},
          {"2024-02-03", "2024-02-03", {}},
          {"2024-02-04", "2024-02-04", {0, 0, 0, 0, 1, 0, 2}},
          {"2024-02-05", "2024-02-05", {0, 0, 1, 0, 0, 1, 0}}}},
        {"a chosen range spans all its weeks, the first one cut at its start",
         february,
         ChartGrouping::Week,
         Qt::Monday,
         {{"2024-02-01", "2024-02-04", {0, 0, 0, 1, 1, 0, 2}},
          {"2024-02-05", "2024-02-11", {0, 0, 1, 0, 0, 1, 0}},
          {"2024-02-12", "2024-02-18", {}},
          {"2024-02-19", "2024-02-25", {}},
          {"2024-02-26", "2024-02-29", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The range keeps its records in the pass, as in the window.
        const ScanResult ranged = Scan(MonthBoundary(), c.range);
        // The range goes in a second time here. February's last record is on the 5th, but the span
        // still runs to the 29th, which gives the three empty weeks at the end of that case.
        const std::optional<DaySpan> span = ChartSpan(ranged.tally, c.range);
        ASSERT_TRUE(span);
        const std::vector<OutcomeBucket> buckets =
            GroupOutcomes(ranged.tally, *span, c.grouping, c.weekStart);
        // BarCount works out the number without a tally, so it has to agree with what
        // GroupOutcomes really makes.
        EXPECT_EQ(BarCount(*span, c.grouping, c.weekStart), static_cast<int64_t>(c.bars.size()));
        ASSERT_EQ(buckets.size(), c.bars.size());
        for (size_t i = 0; i < buckets.size(); ++i) {
            EXPECT_EQ(buckets[i].firstDay, Day(c.bars[i].first)) << "bar " << i;
            EXPECT_EQ(buckets[i].lastDay, Day(c.bars[i].last)) << "bar " << i;
            EXPECT_EQ(buckets[i].counts, c.bars[i].counts) << "bar " << i;
        }
    }
}

TEST(OutcomeBuckets, TheTallyHoldsWhatTheCountsHold)
{
    const ScanResult scan = Scan(MonthBoundary());
    const std::optional<DaySpan> span = ChartSpan(scan.tally, {});
    ASSERT_TRUE(span);
    int64_t bars = 0;
    for (const OutcomeBucket& b : GroupOutcomes(scan.tally, *span, ChartGrouping::Day, Qt::Monday))
        bars += b.total();
    // Eight here: the two records with damaged days and the one with code -2 are left out. The
    // int64_t start value makes the sum run in 64 bits, because accumulate adds in the type of its
    // start.
    const int64_t counted = std::accumulate(scan.counts.count.begin(), scan.counts.count.end(), int64_t{0});
    // The counts leave out codes beyond 0 to 10; the chart shows them as
    // other codes.
    EXPECT_EQ(bars, counted + 1);
    EXPECT_EQ(bars, 9);
}

TEST(OutcomeBuckets, SpanComesFromTheRangeOrTheRecords)
{
    DayTally tally;
    EXPECT_FALSE(ChartSpan(tally, {})) << "no records, all dates: nothing to draw";
    tally.add(500, 1);
    tally.add(400, 6);
    // The next three leave no trace: days 0 and -3 are not positive, and 40000 lies beyond the
    // last day a tally holds. The span below therefore still ends at 500.
    tally.add(0, 1);
    tally.add(-3, 1);
    tally.add(40000, 1);
    ASSERT_TRUE(ChartSpan(tally, {}));
    EXPECT_EQ(ChartSpan(tally, {})->first, 400);
    EXPECT_EQ(ChartSpan(tally, {})->last, 500);
    EXPECT_EQ(ChartSpan(tally, {100, 200})->first, 100) << "a range is drawn whole, even without records";
    EXPECT_EQ(ChartSpan(tally, {100, 200})->last, 200);
    EXPECT_FALSE(ChartSpan(tally, {200, 100})) << "a reversed range draws nothing";
    EXPECT_EQ(ChartSpan(tally, {100, 2'000'000})->last, DayTally::kLastDay)
        << "no record lies after the last 16-bit day";
    // Asking for a day that was refused gives zeros rather than an error, even though a record
    // with day 0 was added.
    EXPECT_EQ(tally.at(0), DayTally::Counts{});
    EXPECT_EQ(tally.at(500)[static_cast<size_t>(OutcomeKind::Begun)], 1u);

    const DaySpan everything{1, DayTally::kLastDay};
    EXPECT_GT(BarCount(everything, ChartGrouping::Day, Qt::Monday), kMostBars);
    // The tally has records, so the empty result comes from the limit on bars; a caller cannot
    // take it for a span without records.
    EXPECT_TRUE(GroupOutcomes(tally, everything, ChartGrouping::Day, Qt::Monday).empty())
        << "more bars than a chart draws are not made";
    EXPECT_LE(BarCount(everything, ChartGrouping::Month, Qt::Monday), kMostBars)
        << "every span a record can have fits in months";
}

TEST(OutcomeBuckets, FittingGroupingFollowsTheLengthOfTheSpan)
{
    struct Case
    {
        int days;
        ChartGrouping grouping;
    };
    // The cases sit on both sides of each limit: 62 days still give a bar per day and 63 turn to
    // weeks, 732 days stay in weeks and 733 turn to months. Spans start at day 1, so the last day
    // equals the length.
    for (const Case& c : {Case{1, ChartGrouping::Day}, Case{62, ChartGrouping::Day},
                          Case{63, ChartGrouping::Week}, Case{732, ChartGrouping::Week},
                          Case{733, ChartGrouping::Month}, Case{DayTally::kLastDay, ChartGrouping::Month}})
        EXPECT_EQ(FittingGrouping({1, c.days}), c.grouping) << c.days;
}

TEST(OutcomeBuckets, ShareTakenCountsOnlyRemindersThatEnded)
{
    struct Case
    {
        Counts counts;
        std::optional<double> percent;
    };
    // The share is Begun divided by Begun, Cancelled, TimedOut and NoAction together. In the first
    // case that is 3 of 3 + 1, or 75; in the third 1 of 1 + 1 + 2, or 25. Without such an end
    // there is no value, which differs from the 0 of two cancelled reminders.
    const Case cases[] = {
        {{3, 0, 0, 1, 0, 0, 0}, 75.0},
        {{1, 5, 5, 0, 0, 0, 0}, 100.0}, // delays only put the reminder off
        {{1, 0, 0, 0, 1, 2, 0}, 25.0},  // timed out and no action ended it unanswered
        {{0, 0, 0, 2, 0, 0, 0}, 0.0},
        {{0, 2, 1, 0, 0, 0, 4}, std::nullopt}, // no reminder ended
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        OutcomeBucket bucket;
        bucket.counts = c.counts;
        EXPECT_EQ(bucket.takenPercent(), c.percent) << bucket.total();
    }
}

TEST(OutcomeBuckets, CaptionsAndTooltipsNameTheDays)
{
    OutcomeBucket week;
    week.firstDay = Day("2024-01-29");
    week.lastDay = Day("2024-02-04");
    week.counts = {3, 1, 0, 1, 0, 0, 0};
    EXPECT_EQ(BucketCaption(week, ChartGrouping::Week), QStringLiteral("2024-01-29"));
    // The month comes from the first day alone, although this bucket ends in February.
    EXPECT_EQ(BucketCaption(week, ChartGrouping::Month), QStringLiteral("2024-01"));
    EXPECT_EQ(BucketDays(week), QStringLiteral("2024-01-29\u20132024-02-04"));

    ChartTexts texts = LoadChartTexts(TestLanguage(), LoadActionNames(TestLanguage()));
    EXPECT_EQ(texts.kinds[static_cast<size_t>(OutcomeKind::Begun)], QStringLiteral("Stretch Now"));
    EXPECT_EQ(texts.kinds[static_cast<size_t>(OutcomeKind::NoAction)], QStringLiteral("N/A"));
    EXPECT_EQ(texts.kinds[static_cast<size_t>(OutcomeKind::Other)], QStringLiteral("Other codes"))
        << "a language file without the key gives the designed text";
    // Five outcomes in total, but the share is 3 of 4, since the delayed one does not count as an
    // end.
    EXPECT_EQ(
        BarToolTip(week, OutcomeKind::DelayedOne, texts),
        QStringLiteral("2024-01-29\u20132024-02-04\nStretch In One: 1\nAll outcomes: 5\nBreaks taken: 75 %"));

    OutcomeBucket day;
    day.firstDay = day.lastDay = Day("2024-02-05");
    day.counts = {0, 2, 0, 0, 0, 0, 0};
    EXPECT_EQ(BarToolTip(day, OutcomeKind::DelayedOne, texts),
              QStringLiteral("2024-02-05\nStretch In One: 2\nAll outcomes: 2"))
        << "no share when no reminder ended";
}

TEST(NameFilter, KeepsTheNamedUserAndComputerInEitherCase)
{
    // The record has blanks around the user and Windows-1252 bytes in the computer, where 0xC9 and
    // 0xE9 are the capital and small e with an acute accent. Matching has to see these as one
    // letter in two cases.
    const StatRecord record = MakeRecord(1, 0, 1, "  Ann Lee ", "PC-\xc9t\xe9");
    const QByteArray bytes = EncodeStatRecord(record);
    struct Case
    {
        const char* label;
        NameFilter filter;
        bool keeps;
    };
    const Case cases[] = {
        {"no filter", {}, true},
        {"blanks are no filter", {QStringLiteral("  "), QString()}, true},
        {"the user", {QStringLiteral("Ann Lee"), QString()}, true},
        {"letters in another case, blanks around", {QStringLiteral(" ann lee"), QString()}, true},
        {"part of the name", {QStringLiteral("Ann"), QString()}, false},
        {"the computer, accents of Windows-1252", {QString(), QStringLiteral("pc-\u00e9T\u00c9")}, true},
        {"both", {QStringLiteral("ann lee"), QStringLiteral("PC-\u00c9t\u00e9")}, true},
        {"the right user on another computer", {QStringLiteral("ann lee"), QStringLiteral("PC1")}, false},
    };
    for (const Case& c : cases) {
        NameMatcher matcher(c.filter);
        EXPECT_EQ(matcher.keeps(bytes.constData()), c.keeps) << c.label;
        EXPECT_EQ(matcher.keeps(bytes.constData()), c.keeps) << c.label << ", asked again";
    }

    // The remembered answer belongs to the bytes it was given for.
    NameMatcher ann({QStringLiteral("ann"), QString()});
    // Alternating names make an answer carried over from the record before show up as wrong. Each
    // encoded record is a temporary that ends with the statement, so the next may lie at the same
    // address and the pointer cannot tell the names apart.
    for (const char* user : {"ann", "bob", "ANN", "bob", "ann"})
        EXPECT_EQ(ann.keeps(EncodeStatRecord(MakeRecord(1, 0, 1, user)).constData()),
                  QByteArray(user).toLower() == "ann")
            << user;
}

TEST(NamesSeen, OffersEachNameOnceSortedAndWithinItsLimit)
{
    NamesSeen seen;
    // Spelling counts here, unlike in the filter: Ann and ann stay two names. The blank name is
    // dropped, and bob, given three times, is listed once.
    for (const char* user : {"bob", "bob", "Ann", "   ", "carl", "bob", "ann"})
        seen.add(EncodeStatRecord(MakeRecord(1, 0, 1, user, "PC\xe9")).constData());
    EXPECT_EQ(seen.users(), QStringList({"Ann", "ann", "bob", "carl"}));
    EXPECT_EQ(seen.computers(), QStringList({"PC\u00e9"}));

    NamesSeen many;
    // Fifty more different names than the limit; the surplus is dropped and the list ends exactly
    // at the limit.
    for (size_t i = 0; i < NamesSeen::kMostNames + 50; ++i)
        many.add(
            EncodeStatRecord(MakeRecord(1, 0, 1, "user" + QByteArray::number(static_cast<qulonglong>(i))))
                .constData());
    EXPECT_EQ(static_cast<size_t>(many.users().size()), NamesSeen::kMostNames);
}

TEST(ChartFile, FormatFollowsTheSuffix)
{
    EXPECT_EQ(ChartFormatOf(QStringLiteral("/tmp/a.png")), ChartFormat::Png);
    EXPECT_EQ(ChartFormatOf(QStringLiteral("a.PNG")), ChartFormat::Png);
    EXPECT_EQ(ChartFormatOf(QStringLiteral("a.b.svg")), ChartFormat::Svg);
    EXPECT_FALSE(ChartFormatOf(QStringLiteral("a.jpg")));
    EXPECT_FALSE(ChartFormatOf(QStringLiteral("png")));
    EXPECT_FALSE(ChartFormatOf(QStringLiteral("a.png/")));

    const LangTable language = TestLanguage();
    EXPECT_EQ(ChartTitle({}, {}, language), QStringLiteral("All dates"));
    EXPECT_EQ(ChartTitle({}, {QString(), QStringLiteral("PC1")}, LangTable()), QStringLiteral("PC1"))
        << "a language file without the range's words leaves no separator in front";
    // Blanks around the user are trimmed, and the parts are joined in the order dates, user,
    // computer.
    EXPECT_EQ(ChartTitle({Day("2024-02-01"), Day("2024-02-29")},
                         {QStringLiteral(" ann "), QStringLiteral("PC1")}, language),
              QStringLiteral("From 2024-02-01 To 2024-02-29 \u00b7 ann \u00b7 PC1"));
}
