/*
 * Maps action codes to outcome kinds and back, and holds the larger parts of the per-day counts,
 * which add() allocates through start() and at() reads.
 */
#include "DayTally.h"

namespace {

// The kind of the action codes 0 to 10.
constexpr std::array<OutcomeKind, 11> kKindOfCode = {
    OutcomeKind::NoAction,    OutcomeKind::Begun, OutcomeKind::Other,     OutcomeKind::DelayedOne,
    OutcomeKind::DelayedFive, OutcomeKind::Other, OutcomeKind::Cancelled, OutcomeKind::TimedOut,
    OutcomeKind::Other,       OutcomeKind::Other, OutcomeKind::Other,
};

// Shared zeros let at() return a reference even for a day that has no entry.
const DayTally::Counts kNoCounts{};

} // namespace

OutcomeKind OutcomeKindOf(int action)
{
    // Keeps negative and higher codes from indexing outside the table.
    if (action < 0 || action > 10)
        return OutcomeKind::Other;
    return kKindOfCode[static_cast<size_t>(action)];
}

int OutcomeActionCode(OutcomeKind kind)
{
    switch (kind) {
    case OutcomeKind::Begun:
        return 1;
    case OutcomeKind::DelayedOne:
        return 3;
    case OutcomeKind::DelayedFive:
        return 4;
    case OutcomeKind::Cancelled:
        return 6;
    case OutcomeKind::TimedOut:
        return 7;
    case OutcomeKind::NoAction:
        return 0;
    case OutcomeKind::Other:
        break;
    }
    return -1;
}

const DayTally::Counts& DayTally::at(int day) const
{
    if (m_days.empty() || day < 1 || day > kLastDay)
        return kNoCounts;
    return m_days[static_cast<size_t>(day - 1)];
}

void DayTally::start()
{
    // Allocates every day at once, 32767 entries of 28 bytes, so add() never has to grow the
    // vector afterwards.
    m_days.assign(kLastDay, Counts{});
}
