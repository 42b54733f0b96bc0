#include "BreakRules.h"

#include "BreakTimerState.h"
#include "HeldClock.h"
#include "RoundHalfEven.h"

#include <algorithm>

namespace {

int selectedSlotCount(const BreakSlots& breakTimes)
{
    return static_cast<int>(std::count(breakTimes.begin(), breakTimes.end(), true));
}

int lastSelectedSlot(const BreakSlots& breakTimes)
{
    for (int i = 47; i >= 0; --i) {
        if (breakTimes[i])
            return i;
    }
    return -1;
}

// The first selected slot of the day from 0 up to and including `last`,
// counted as tomorrow's time; 0 when there is none.
int32_t secondsToTomorrowsSlot(const BreakContext& ctx, int last)
{
    for (int i = 0; i <= std::min(last, 47); ++i) {
        if (ctx.breakTimes[i])
            return i * BreakSlotSeconds + SecondsPerDay - ctx.now;
    }
    return 0;
}

} // namespace

BreakContext breakContextFrom(const Clock& clock, const BreakSlots& breakTimes)
{
    const HeldClock held(clock.now());
    return BreakContext{Today(held), SecondsOfDay(held), breakTimes};
}

int32_t RoundedMinutes(int32_t seconds)
{
    return RoundHalfEven(seconds / 60.0);
}

bool BreakIsDue(int16_t& day, int32_t& seconds, int32_t waitSeconds, bool force, const BreakContext& ctx)
{
    if (!force && AnyBreakTimeSet(ctx.breakTimes))
        return BreakTimeIsDue(day, seconds, ctx);
    if (day == ctx.today)
        return seconds + waitSeconds < ctx.now;
    if (day + 1 == ctx.today)
        return waitSeconds - (SecondsPerDay - seconds) < ctx.now;
    // Two or more days ago: due; after today (the clock was set back): not.
    return day < ctx.today;
}

int32_t SecondsToNextBreak(int16_t day, int32_t seconds, int32_t waitSeconds, bool force,
                           const BreakContext& ctx)
{
    if (!force && AnyBreakTimeSet(ctx.breakTimes))
        return SecondsToNextBreakTime(ctx);
    if (day == ctx.today)
        return seconds + waitSeconds - ctx.now;
    if (day + 1 == ctx.today)
        return waitSeconds - (SecondsPerDay - seconds) - ctx.now;
    return day < ctx.today ? -1 : 0;
}

bool AnyBreakTimeSet(const BreakSlots& breakTimes)
{
    return selectedSlotCount(breakTimes) > 0;
}

int16_t LastSlotAtOrBefore(const BreakSlots& breakTimes, int32_t seconds)
{
    for (int i = 47; i >= 0; --i) {
        if (breakTimes[i] && seconds >= i * BreakSlotSeconds)
            return static_cast<int16_t>(i);
    }
    return -1;
}

bool PassedLastBreakTimeToday(int day, int32_t seconds, const BreakContext& ctx)
{
    if (day != ctx.today)
        return false;
    const int last = lastSelectedSlot(ctx.breakTimes);
    return last >= 0 && seconds > last * BreakSlotSeconds;
}

bool OnlyBreakTimePassed(int32_t seconds, const BreakContext& ctx)
{
    if (selectedSlotCount(ctx.breakTimes) != 1)
        return false;
    const int32_t t = lastSelectedSlot(ctx.breakTimes) * BreakSlotSeconds;
    return seconds < t && ctx.now > t;
}

bool BreakTimeIsDue(int16_t& day, int32_t& seconds, const BreakContext& ctx)
{
    const int count = selectedSlotCount(ctx.breakTimes);
    if (count == 0)
        return false;
    if (OnlyBreakTimePassed(seconds, ctx))
        return true;
    if (PassedLastBreakTimeToday(day, seconds, ctx))
        return false;
    if (ctx.today < day) {
        // The clock was set back past the last pop's day. Counting on from
        // now (day included) lets the next selected time, which the
        // countdown names, bring the reminder instead of nothing until the
        // calendar catches up.
        day = static_cast<int16_t>(ctx.today);
        seconds = ctx.now;
    }
    const int a = LastSlotAtOrBefore(ctx.breakTimes, seconds);
    const int b = LastSlotAtOrBefore(ctx.breakTimes, ctx.now);
    if (b < 0)
        return false; // now is earlier in the day than every selected time
    if (ctx.today > day)
        return true; // a selected time has come on a later day than the last pop's
    if (a < 0) {
        // The last pop came before the day's first selected time, which has
        // now come. With a single slot its own rule above decides, one
        // second after that time.
        return count > 1;
    }
    return b > a;
}

int32_t SecondsToNextBreakTime(const BreakContext& ctx)
{
    if (!AnyBreakTimeSet(ctx.breakTimes))
        return 0;
    // Late in the evening k rounds to 48, past the last slot.
    const int k = std::clamp(RoundHalfEven(ctx.now / static_cast<double>(BreakSlotSeconds)), 0, 47);
    for (int i = k; i <= 47; ++i) {
        if (ctx.breakTimes[i] && ctx.now <= i * BreakSlotSeconds)
            return i * BreakSlotSeconds - ctx.now;
    }
    return secondsToTomorrowsSlot(ctx, k);
}

int32_t SecondsToSlotAfterCurrent(const BreakContext& ctx, int16_t waitMinutes)
{
    if (!AnyBreakTimeSet(ctx.breakTimes))
        return waitMinutes * 60;
    const int k = std::clamp(ctx.now / BreakSlotSeconds, 0, 47);
    for (int i = k + 1; i <= 47; ++i) {
        if (ctx.breakTimes[i])
            return i * BreakSlotSeconds - ctx.now;
    }
    return secondsToTomorrowsSlot(ctx, k);
}

int32_t NextBreakMinutes(const BreakContext& ctx, int16_t waitMinutes)
{
    if (!AnyBreakTimeSet(ctx.breakTimes))
        return waitMinutes;
    return RoundedMinutes(SecondsToSlotAfterCurrent(ctx, waitMinutes));
}

int32_t doneWindowMinutes(const BreakContext& ctx, int16_t waitMinutes, int16_t interval)
{
    return AnyBreakTimeSet(ctx.breakTimes) ? NextBreakMinutes(ctx, waitMinutes) : interval;
}

void SetNextBreakSpan(BreakTimerState& timer, int32_t seconds, bool force)
{
    if (force || seconds > timer.NextBreakSpan)
        timer.NextBreakSpan = seconds;
}

bool reminderIsSkipped(int16_t stretchNowPos, const QDateTime& lastActivity, const QDateTime& lastPopAt)
{
    return stretchNowPos != 6 && lastActivity < lastPopAt;
}
