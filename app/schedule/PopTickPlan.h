#pragma once

#include "BreakRules.h"
#include "IdleShift.h"

#include <QDateTime>

#include <cstdint>
#include <optional>

// The pop-up decision's nominal tick, and the longest that tmrPop is ever
// armed for while kelvara sleeps: a change of the wall clock that nothing
// else noticed is then taken up within a minute.
inline constexpr int PopTickMs = 1000;
inline constexpr int PopTickMaxSeconds = 60;

// What the pop-up decision reads and what its tick has on show.
struct PopTickInputs
{
    BreakMoment lastPop;
    int16_t waitMinutes = 0;
    bool plainIntervalNext = false;
    BreakSlots breakTimes{};
    std::optional<int32_t> tipMinutes; // the minutes the tray tip shows; none when it shows no time
    bool countdownShown = false;       // the next-break window follows every second
    // The current second has had its tick, or is the one the wait starts
    // from (going to sleep): the first tick may come at the next second.
    bool thisSecondDone = false;
};

// Milliseconds from now until the pop-up decision next needs to run: the
// start of the first whole second at which a tick would find the break
// due, put other minutes into the tray tip, or (with the countdown shown)
// other seconds into the countdown; 0 when that is the current second
// (unless thisSecondDone); at
// most maxSeconds ahead. The seconds are asked of the decision itself, one
// by one, as the clock will read them, so every rule of the break timer
// keeps its exact moment.
qint64 MsToNextPopTick(const QDateTime& now, const PopTickInputs& in, int maxSeconds = PopTickMaxSeconds);
