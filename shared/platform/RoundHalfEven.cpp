/*
 * Splits the value into its floor and the fraction above it, then picks one of the two neighbours.
 * For -1.5 the floor is -2, which is even, so it stays.
 */
#include "RoundHalfEven.h"

#include <cmath>
#include <limits>

int RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double rounded = lower + 1.0;
    if (fraction < 0.5)
        rounded = lower;
    else if (fraction == 0.5 && std::fmod(lower, 2.0) == 0.0)
        rounded = lower;
    // Casting a double beyond the range of int is undefined, so both ends, infinities included,
    // are caught first.
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}
