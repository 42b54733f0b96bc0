#pragma once

// Rounds to the nearest whole number, a half to the even neighbour
// (0.5 → 0, 1.5 → 2, 2.5 → 2, -1.5 → -2), the rounding every count of
// minutes and seconds shown to the user goes through. Values beyond the
// range of int give its nearest end; NaN gives 0.
int RoundHalfEven(double value);
