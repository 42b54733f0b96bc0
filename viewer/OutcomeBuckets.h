#pragma once

#include "DateRange.h"
#include "DayTally.h"

#include <QString>
#include <Qt>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// How many days one bar of the chart stands for.
enum class ChartGrouping
{
    Day,
    Week,
    Month,
};

// The days a chart covers, both ends inclusive.
struct DaySpan
{
    int first = 0;
    int last = 0;
};

// One bar: the outcomes of its days within the span.
struct OutcomeBucket
{
    int firstDay = 0; // the first and last day of the bar that lie in the span
    int lastDay = 0;
    std::array<int64_t, kOutcomeKinds> counts{};

    int64_t count(OutcomeKind kind) const { return counts[static_cast<size_t>(kind)]; }
    int64_t total() const;
    // The share of breaks taken, in percent: the breaks begun among the
    // reminders that ended (begun, cancelled, timed out, no action). A delay
    // only puts the reminder off, and a code nobody writes says nothing
    // about it, so neither counts. Nothing when no reminder ended.
    std::optional<double> takenPercent() const;
};

// The most bars a chart draws; a grouping that needs more is not offered.
inline constexpr int kMostBars = 1200;

// The days the chart of a range covers: the whole range when it is
// restricted (up to the last day a record can have), else the first to the
// last day with a record. Nothing when there is nothing to draw: no record
// at all, or a reversed range.
std::optional<DaySpan> ChartSpan(const DayTally& tally, const DateRange& range);

// The number of bars the span needs in a grouping. Weeks begin on
// weekStart, months on their first day.
int64_t BarCount(const DaySpan& span, ChartGrouping grouping, Qt::DayOfWeek weekStart);

// The grouping that suits a span: days up to about two months, weeks up to
// about two years, months beyond.
ChartGrouping FittingGrouping(const DaySpan& span);

// The bars of the span, one per day, week or month, each with the counts of
// its days; the first and the last bar may hold fewer days. Empty when the
// span needs more than kMostBars bars.
std::vector<OutcomeBucket> GroupOutcomes(const DayTally& tally, const DaySpan& span, ChartGrouping grouping,
                                         Qt::DayOfWeek weekStart);

// True when no bar holds a record.
bool NoOutcomes(const std::vector<OutcomeBucket>& buckets);

// The caption of a bar below the chart: its first day (yyyy-mm-dd), or its
// month (yyyy-mm).
QString BucketCaption(const OutcomeBucket& bucket, ChartGrouping grouping);
// The days of a bar in words for its tooltip: one date, or the first and
// the last joined by an en dash.
QString BucketDays(const OutcomeBucket& bucket);
