#pragma once

#include <cstdint>

// The outcome of a break reminder as the statistics file records it.
// Codes 2 and 5 are never written.
namespace StatAction {
inline constexpr int16_t NoAction = 0;
inline constexpr int16_t StretchNow = 1;
inline constexpr int16_t DelayOneMinute = 3;
inline constexpr int16_t DelayFiveMinutes = 4;
inline constexpr int16_t Cancelled = 6;
inline constexpr int16_t TimedOut = 7;
} // namespace StatAction

// The settings counter that an outcome adds to: every code without a
// counter of its own counts as "StatNoAction".
const char* StatCounterName(int16_t action);

// The language key under which an action code's display name is found, or
// nullptr for a code that has none (2, 5 and anything outside 0 to 7).
const char* StatActionLanguageKey(int16_t action);
