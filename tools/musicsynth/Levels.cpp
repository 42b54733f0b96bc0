/*
 * Gathers peak, sum of squares and clipped samples in one pass over 16-bit or float audio, and
 * FromSums turns them into decibels.
 */
#include "Levels.h"

#include <algorithm>
#include <cmath>

namespace {

Levels FromSums(double peak, double squares, size_t count, size_t clipped)
{
    Levels levels;
    levels.clipped = clipped;
    // Silence or an empty buffer keeps the defaults of -200, as the logarithm of zero is not
    // finite.
    if (peak > 0)
        levels.peakDb = 20.0 * std::log10(peak);
    // The mean is already a power, hence 10 and not 20: a mean square of 0.01 is -20 dB.
    if (count > 0 && squares > 0)
        levels.rmsDb = 10.0 * std::log10(squares / static_cast<double>(count));
    return levels;
}

} // namespace

Levels MeasureLevels(const int16_t* samples, size_t count)
{
    double peak = 0;
    double squares = 0;
    size_t clipped = 0;
    for (size_t i = 0; i < count; ++i) {
        const double value = samples[i] / 32768.0;
        peak = std::max(peak, std::abs(value));
        squares += value * value;
        // Compared as integers, because 32767 / 32768 stays just under 1.0.
        clipped += samples[i] == 32767 || samples[i] == -32768 ? 1 : 0;
    }
    return FromSums(peak, squares, count, clipped);
}

Levels MeasureLevels(const float* left, const float* right, size_t frames)
{
    double peak = 0;
    double squares = 0;
    size_t clipped = 0;
    for (const float* channel : {left, right}) {
        for (size_t i = 0; i < frames; ++i) {
            const double value = channel[i];
            peak = std::max(peak, std::abs(value));
            squares += value * value;
            clipped += std::abs(value) >= 1.0 ? 1 : 0;
        }
    }
    return FromSums(peak, squares, 2 * frames, clipped);
}
