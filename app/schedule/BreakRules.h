#pragma once

#include <QDateTime>

#include <array>
#include <cstdint>

class Clock;
struct BreakTimerState;

inline constexpr int32_t SecondsPerDay = 86400;
// Each of the 48 break-time slots stands for a half hour of the day.
inline constexpr int32_t BreakSlotSeconds = SecondsPerDay / 48;

// The selected break times (Settings.TimeToStretch): slot i is i × 1800
// seconds into the day.
using BreakSlots = std::array<bool, 48>;

// What the break rules read besides their arguments: the current moment
// and the selected break times. Taken once per question, so that a
// question asked across midnight cannot mix yesterday's date with
// today's time.
struct BreakContext
{
    int today = 0; // day number
    int now = 0;   // seconds of the day
    BreakSlots breakTimes{};
};

// The current moment of the clock, read once, with the selected break times.
BreakContext breakContextFrom(const Clock& clock, const BreakSlots& breakTimes);

// Seconds as whole minutes, halves to the even neighbour (the tray tip's
// count of minutes left).
int32_t RoundedMinutes(int32_t seconds);

// Whether the next break is due, counted from the last pop (day, seconds)
// with waitSeconds in plain minutes when force is set or no break time is
// selected, otherwise by the break times. The break-times rule may move
// the last pop in place (after the clock was set back).
bool BreakIsDue(int16_t& day, int32_t& seconds, int32_t waitSeconds, bool force, const BreakContext& ctx);
// Seconds until the next break by the same rules. Counted in plain minutes:
// 0 when the last pop's day lies after today (the clock was set back), -1
// when it lies two or more days back; 0 or less means nothing to show.
int32_t SecondsToNextBreak(int16_t day, int32_t seconds, int32_t waitSeconds, bool force,
                           const BreakContext& ctx);

// The break-times rule.
bool AnyBreakTimeSet(const BreakSlots& breakTimes);
// The latest selected slot at or before the seconds of a day; -1 when none.
int16_t LastSlotAtOrBefore(const BreakSlots& breakTimes, int32_t seconds);
// True when the last pop is today and later than the day's last selected
// time: that break time has been served.
bool PassedLastBreakTimeToday(int day, int32_t seconds, const BreakContext& ctx);
// True when exactly one slot is selected, the last pop's seconds lie before
// it and now lies after it.
bool OnlyBreakTimePassed(int32_t seconds, const BreakContext& ctx);
// Whether a selected break time has come since the last pop. Due exactly
// when the countdown of SecondsToNextBreakTime reaches its moment (with a
// single slot selected and the last pop earlier that day: one second later).
bool BreakTimeIsDue(int16_t& day, int32_t& seconds, const BreakContext& ctx);
// Seconds until the next selected time at or after now (today's, otherwise
// tomorrow's first); 0 when no slot is selected.
int32_t SecondsToNextBreakTime(const BreakContext& ctx);
// Seconds until the first selected slot after the current half hour;
// waitMinutes × 60 when no slot is selected.
int32_t SecondsToSlotAfterCurrent(const BreakContext& ctx, int16_t waitMinutes);
// Minutes until the next break for the texts of Hibernate and the
// end-of-break window.
int32_t NextBreakMinutes(const BreakContext& ctx, int16_t waitMinutes);
// The minutes the end-of-break window announces: NextBreakMinutes when
// break times are selected, otherwise the interval.
int32_t doneWindowMinutes(const BreakContext& ctx, int16_t waitMinutes, int16_t interval);

// The next-break window's bar spans the given seconds when force is set or
// they exceed the current span.
void SetNextBreakSpan(BreakTimerState& timer, int32_t seconds, bool force);

// A reminder is skipped when it would be a window (not the balloon) and
// nobody has used the keyboard or mouse since the previous one appeared.
bool reminderIsSkipped(int16_t stretchNowPos, const QDateTime& lastActivity, const QDateTime& lastPopAt);
