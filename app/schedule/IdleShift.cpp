#include "IdleShift.h"

std::optional<BreakMoment> SmartTimerShift(int32_t idleSeconds, int16_t waitMinutes, BreakMoment lastPop,
                                           bool plainIntervalNext, const BreakContext& ctx)
{
    if (idleSeconds < SmartTimerIdleSeconds)
        return std::nullopt;
    const int32_t wait = waitMinutes * 60;
    const int32_t left = SecondsToNextBreak(lastPop.day, lastPop.seconds, wait, plainIntervalNext, ctx);
    if (left <= 0)
        return std::nullopt;
    int64_t shift = idleSeconds;
    // The remaining wait never grows beyond the full wait.
    if (wait < shift + left)
        shift = wait - left;
    // Counted in plain minutes the cut above already keeps the last pop at
    // or before now. Counted by break times it does not, and a last pop
    // moved past now would pass over selected times still to come, which
    // the countdown names as the next break.
    const int64_t sincePop =
        (static_cast<int64_t>(ctx.today) - lastPop.day) * SecondsPerDay + ctx.now - lastPop.seconds;
    if (shift > sincePop)
        shift = sincePop;
    if (shift < 1)
        return std::nullopt;
    BreakMoment moved = lastPop;
    moved.seconds = static_cast<int32_t>(lastPop.seconds + shift);
    if (moved.seconds > SecondsPerDay) {
        moved.seconds -= SecondsPerDay;
        moved.day = static_cast<int16_t>(moved.day + 1);
    }
    return moved;
}

bool BalloonTimedOut(double shownAt, double now)
{
    if (shownAt <= 0)
        return false;
    double waited = now - shownAt;
    if (waited < 0)
        waited += SecondsPerDay; // midnight came while it waited
    return waited > BalloonAnswerSeconds;
}
