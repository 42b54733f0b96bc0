#include "PopTickPlan.h"

#include "HeldClock.h"

#include <algorithm>

qint64 MsToNextPopTick(const QDateTime& now, const PopTickInputs& in, int maxSeconds)
{
    const QDateTime second = now.addMSecs(-now.time().msec());
    const auto startOf = [&](int k) { return now.msecsTo(second.addSecs(k)); };
    // A tick that ends before it decides anything (no last pop, no wait)
    // has nothing to wait for.
    if (in.lastPop.day <= 0 || in.lastPop.seconds <= 0 || in.waitMinutes <= 0)
        return startOf(maxSeconds);

    const int32_t wait = in.waitMinutes * 60;
    std::optional<int32_t> tipMinutes = in.tipMinutes;
    // From the current second on: something the tick reads may have
    // changed since the last tick (a smart-timer shift, the clock set,
    // the settings), and then the tick runs now.
    for (int k = in.thisSecondDone ? 1 : 0; k < maxSeconds; ++k) {
        const BreakContext ctx = breakContextFrom(HeldClock(second.addSecs(k)), in.breakTimes);
        int16_t day = in.lastPop.day;
        int32_t seconds = in.lastPop.seconds;
        // A tick that would move the last pop (the clock set back under
        // break times) runs at its second: the ticks after it read what it
        // wrote.
        if (BreakIsDue(day, seconds, wait, in.plainIntervalNext, ctx) || day != in.lastPop.day ||
            seconds != in.lastPop.seconds)
            return std::max<qint64>(0, startOf(k));
        const int32_t left = SecondsToNextBreak(day, seconds, wait, in.plainIntervalNext, ctx);
        if (left <= 0)
            continue; // nothing is shown then
        // The countdown changes every second; this second's is on show.
        if ((in.countdownShown && k > 0) || RoundedMinutes(left) != tipMinutes)
            return std::max<qint64>(0, startOf(k));
        tipMinutes = RoundedMinutes(left);
    }
    return startOf(maxSeconds);
}
