/*
 * Maps action codes to two separate sets of fixed names, keeping no state.
 */
#include "StatActions.h"

const char* StatCounterName(int16_t action)
{
    switch (action) {
    case StatAction::StretchNow:
        return "StatFinished";
    case StatAction::DelayOneMinute:
        return "StatDelay1Minute";
    case StatAction::DelayFiveMinutes:
        return "StatDelay5Minute";
    case StatAction::Cancelled:
        return "StatCancelled";
    // NoAction and TimedOut land here too, so 0, 7 and an unknown 42 all raise the same counter.
    default:
        return "StatNoAction";
    }
}

const char* StatActionLanguageKey(int16_t action)
{
    switch (action) {
    case StatAction::NoAction:
        return "NA";
    case StatAction::StretchNow:
        return "StretchNow";
    case StatAction::DelayOneMinute:
        return "StretchInOne";
    case StatAction::DelayFiveMinutes:
        return "StretchInFive";
    case StatAction::Cancelled:
        return "CancelStretch";
    // Unlike in the counters, 7 stays distinct from 0 here.
    case StatAction::TimedOut:
        return "TimedOut";
    default:
        return nullptr;
    }
}
