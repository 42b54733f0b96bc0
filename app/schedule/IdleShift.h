#pragma once

#include "BreakRules.h"

#include <cstdint>
#include <optional>

// Idle seconds that must gather before the smart timer moves the last pop.
inline constexpr int32_t SmartTimerIdleSeconds = 180;
// Seconds a reminder balloon waits for a click before it counts as cancelled.
inline constexpr double BalloonAnswerSeconds = 15000 / 1000;

// A moment: a day number and the seconds of that day.
struct BreakMoment
{
    int16_t day = 0;
    int32_t seconds = 0;
    friend bool operator==(const BreakMoment&, const BreakMoment&) = default;
};

// The smart timer's shift: while nobody uses the computer, idle time does
// not count towards the next break, so the last pop moves later by the idle
// seconds — no further than one full wait from now, and never past now
// itself. The new last pop, or nothing when no shift is due (fewer than 180
// idle seconds, no break ahead, or less than one second left after the
// cut). LastPopSeconds above 86400 carries into the next day; exactly 86400
// stays. The caller restarts its idle count when a shift came back.
std::optional<BreakMoment> SmartTimerShift(int32_t idleSeconds, int16_t waitMinutes, BreakMoment lastPop,
                                           bool plainIntervalNext, const BreakContext& ctx);

// Whether a balloon shown at shownAt (platform timer, seconds since
// midnight; 0 when none waits) has gone unanswered for more than 15 seconds
// by now, also when midnight came in between.
bool BalloonTimedOut(double shownAt, double now);
