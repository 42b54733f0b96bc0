#pragma once

#include <QDateTime>

#include <cstdint>

// The fields of the break timer and the activity watch that live for the
// whole run besides the last pop. Date-and-time values start as the null
// QDateTime, which compares earlier than every real moment and equal to
// itself, so the first reminder is never taken for one nobody saw.
struct BreakTimerState
{
    int16_t WaitMinutes = 0;          // minutes from the last pop to the next break
    int32_t NextBreakSpan = 0;        // seconds the next-break window's bar spans
    bool PlainIntervalNext = false;   // count the next break in plain minutes even with break times
    int16_t DemoTicks = 0;            // ticks without a due break, in demonstration mode
    int16_t PopIntervalToRestore = 0; // tmrPop's interval after the one short hand-back tick; 0 none
    QDateTime LastActivity;           // the last keyboard or mouse activity
    QDateTime LastPopAt;              // when the last reminder appeared
    QDateTime IdleSince;              // the start of the idle time not yet counted
    double BalloonShownAt = 0;        // platform timer when the balloon appeared; 0 when none waits
};
