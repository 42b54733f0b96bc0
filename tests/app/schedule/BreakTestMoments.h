#pragma once

#include "BreakRules.h"
#include "FakeClock.h"
#include "IdleShift.h"

#include <initializer_list>
#include <ostream>

// Readable moments in failure messages.
inline void PrintTo(const BreakMoment& m, std::ostream* out)
{
    *out << "day " << m.day << " second " << m.seconds;
}

// Small helpers shared by the break rule tests: moments on the fake
// clock's calendar and slot selections by slot number.
namespace breaktest {

inline const QDate kDay(2026, 3, 2);

inline QDateTime at(int dayOffset, int h, int m, int s = 0)
{
    return QDateTime(kDay.addDays(dayOffset), QTime(h, m, s));
}

inline BreakMoment momentOf(const QDateTime& when)
{
    const FakeClock clock(when);
    const BreakContext ctx = breakContextFrom(clock, {});
    return {static_cast<int16_t>(ctx.today), ctx.now};
}

inline BreakSlots slotsOf(std::initializer_list<int> selected)
{
    BreakSlots breakTimes{};
    for (const int i : selected)
        breakTimes[i] = true;
    return breakTimes;
}

inline BreakContext contextAt(const QDateTime& when, const BreakSlots& breakTimes)
{
    const FakeClock clock(when);
    return breakContextFrom(clock, breakTimes);
}

} // namespace breaktest
