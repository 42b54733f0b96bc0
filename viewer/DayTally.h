#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The kinds of outcome the chart stacks, from the bottom bar up.
enum class OutcomeKind : uint8_t
{
    Begun,       // code 1
    DelayedOne,  // code 3
    DelayedFive, // code 4
    Cancelled,   // code 6
    TimedOut,    // code 7
    NoAction,    // code 0
    Other,       // every other code
};
inline constexpr int kOutcomeKinds = 7;

// The kind of an action code.
OutcomeKind OutcomeKindOf(int action);
// The action code whose name a kind carries; -1 for Other, which has none.
int OutcomeActionCode(OutcomeKind kind);

// The outcomes of the kept records, counted per day and kind while the one
// pass over a statistics file runs. It costs a fixed few bytes per possible
// day (a record's day is a positive 16-bit number), whatever the number of
// records, so a chart of any file needs no second pass.
class DayTally
{
public:
    using Counts = std::array<uint32_t, kOutcomeKinds>;

    static constexpr int kLastDay = 32767;

    // Counts one record; a day outside 1 to kLastDay is not counted.
    void add(int day, int action)
    {
        if (day < 1 || day > kLastDay)
            return;
        if (m_days.empty())
            start();
        ++m_days[static_cast<size_t>(day - 1)][static_cast<size_t>(OutcomeKindOf(action))];
        if (m_first == 0 || day < m_first)
            m_first = day;
        if (day > m_last)
            m_last = day;
    }

    bool empty() const { return m_first == 0; }
    // The first and the last day with a record; 0 when there is none.
    int firstDay() const { return m_first; }
    int lastDay() const { return m_last; }
    // The counts of a day (all 0 for a day without records or out of range).
    const Counts& at(int day) const;
    // The bytes it holds (for the benchmarks).
    size_t bytesUsed() const { return m_days.capacity() * sizeof(Counts); }

private:
    void start();

    std::vector<Counts> m_days; // index day - 1; allocated at the first record
    int m_first = 0;
    int m_last = 0;
};
