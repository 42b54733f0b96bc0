/*
 * Turns the per-day tally into the bars of the chart. ChartSpan settles which days are covered,
 * FittingGrouping picks a grouping from their number, and GroupOutcomes walks the span period by
 * period and sums the counts. BarCount has to agree with periodStart and nextPeriod, because
 * GroupOutcomes relies on it for the limit and the reserved size.
 */
#include "OutcomeBuckets.h"

#include <QDate>

#include <algorithm>
#include <numeric>

namespace {

// The day number of the first day of the week or month that holds a day.
int periodStart(int day, ChartGrouping grouping, Qt::DayOfWeek weekStart)
{
    const QDate date = DateOfDay(day);
    switch (grouping) {
    case ChartGrouping::Day:
        return day;
    case ChartGrouping::Week:
        // Adding 7 keeps the remainder from going negative. Day 1 is a Tuesday, so with weeks from
        // Monday it gives 1 - 1 = 0: a start may lie before day 1.
        return day - (date.dayOfWeek() - weekStart + 7) % 7;
    case ChartGrouping::Month:
        return day - (date.day() - 1);
    }
    return day;
}

// The day number of the first day of the next period after the one that
// starts on a day.
int nextPeriod(int start, ChartGrouping grouping)
{
    switch (grouping) {
    case ChartGrouping::Day:
        return start + 1;
    case ChartGrouping::Week:
        return start + 7;
    case ChartGrouping::Month:
        return start + DateOfDay(start).daysInMonth();
    }
    return start + 1;
}

int monthIndex(int day)
{
    // Months counted through the years, so neighbours differ by 1 across a new year: December 1980
    // is 23771, January 1981 is 23772.
    const QDate date = DateOfDay(day);
    return date.year() * 12 + date.month() - 1;
}

} // namespace

int64_t OutcomeBucket::total() const
{
    return std::accumulate(counts.begin(), counts.end(), int64_t{0});
}

std::optional<double> OutcomeBucket::takenPercent() const
{
    const int64_t begun = count(OutcomeKind::Begun);
    // Delays and other codes stay out of both sides: 3 begun, 1 cancelled and 5 delayed give 75
    // percent.
    const int64_t ended =
        begun + count(OutcomeKind::Cancelled) + count(OutcomeKind::TimedOut) + count(OutcomeKind::NoAction);
    // Without such an outcome there is no percentage, which is not the same as 0.
    if (ended == 0)
        return std::nullopt;
    return 100.0 * static_cast<double>(begun) / static_cast<double>(ended);
}

std::optional<DaySpan> ChartSpan(const DayTally& tally, const DateRange& range)
{
    // A restricted range sets the span even where no record lies; without one, the first and last
    // counted days do.
    if (range.From != 0) {
        // No record lies beyond the last 16-bit day, so neither does the
        // chart: that keeps a far-reaching range within kMostBars months.
        const int last = std::min<int32_t>(range.To, DayTally::kLastDay);
        if (range.From < 1 || range.From > last)
            return std::nullopt;
        return DaySpan{range.From, last};
    }
    if (tally.empty())
        return std::nullopt;
    return DaySpan{tally.firstDay(), tally.lastDay()};
}

int64_t BarCount(const DaySpan& span, ChartGrouping grouping, Qt::DayOfWeek weekStart)
{
    if (span.last < span.first)
        return 0;
    switch (grouping) {
    case ChartGrouping::Day:
        return int64_t{span.last} - span.first + 1;
    case ChartGrouping::Week:
        // Both starts fall on the same weekday, so the division is exact. Days 6 and 7, a Sunday
        // and a Monday, start at 0 and 7 with weeks from Monday: two bars for two days.
        return (int64_t{periodStart(span.last, grouping, weekStart)} -
                periodStart(span.first, grouping, weekStart)) /
                   7 +
               1;
    case ChartGrouping::Month:
        return monthIndex(span.last) - monthIndex(span.first) + 1;
    }
    return 0;
}

ChartGrouping FittingGrouping(const DaySpan& span)
{
    const int64_t days = int64_t{span.last} - span.first + 1;
    // Day 63 is the first to switch to weeks, day 733 the first to switch to months.
    if (days <= 62)
        return ChartGrouping::Day;
    if (days <= 2 * 366)
        return ChartGrouping::Week;
    return ChartGrouping::Month;
}

std::vector<OutcomeBucket> GroupOutcomes(const DayTally& tally, const DaySpan& span, ChartGrouping grouping,
                                         Qt::DayOfWeek weekStart)
{
    std::vector<OutcomeBucket> buckets;
    const int64_t bars = BarCount(span, grouping, weekStart);
    // Too many bars give the same empty result as an empty span, before anything is reserved.
    if (bars == 0 || bars > kMostBars)
        return buckets;
    buckets.reserve(static_cast<size_t>(bars));
    int start = periodStart(span.first, grouping, weekStart);
    while (start <= span.last) {
        const int next = nextPeriod(start, grouping);
        OutcomeBucket bucket;
        // The outer periods are cut to the span: days 10 to 20 in weeks from Monday give 10 to 13
        // and 14 to 20.
        bucket.firstDay = std::max(start, span.first);
        bucket.lastDay = std::min(next - 1, span.last);
        // Only days that may hold records are looked at.
        const int from = std::max(bucket.firstDay, std::max(tally.firstDay(), 1));
        // An empty tally has last day 0 while from is at least 1, so the loop below does not run
        // and the bucket keeps its zeros.
        const int to = std::min(bucket.lastDay, tally.lastDay());
        for (int day = from; day <= to; ++day) {
            const DayTally::Counts& counts = tally.at(day);
            for (size_t kind = 0; kind < counts.size(); ++kind)
                bucket.counts[kind] += counts[kind];
        }
        buckets.push_back(bucket);
        // Continues from the uncut period start, not from the bucket's days, so later periods stay
        // aligned.
        start = next;
    }
    return buckets;
}

bool NoOutcomes(const std::vector<OutcomeBucket>& buckets)
{
    // Also true for no buckets at all.
    return std::all_of(buckets.begin(), buckets.end(), [](const OutcomeBucket& b) { return b.total() == 0; });
}

QString BucketCaption(const OutcomeBucket& bucket, ChartGrouping grouping)
{
    const QDate first = DateOfDay(bucket.firstDay);
    return first.toString(grouping == ChartGrouping::Month ? QStringLiteral("yyyy-MM")
                                                           : QStringLiteral("yyyy-MM-dd"));
}

QString BucketDays(const OutcomeBucket& bucket)
{
    const QString first = DateOfDay(bucket.firstDay).toString(Qt::ISODate);
    if (bucket.lastDay == bucket.firstDay)
        return first;
    return first + QChar(0x2013) + DateOfDay(bucket.lastDay).toString(Qt::ISODate);
}
