#pragma once

#include <cstddef>
#include <cstdint>

// The loudest sample and the root mean square of both channels together,
// in dB below full scale (a 16-bit sample of 32768).
struct Levels
{
    double peakDb = -200;
    double rmsDb = -200;
    size_t clipped = 0; // samples at either end of the range
};

Levels MeasureLevels(const int16_t* samples, size_t count);
Levels MeasureLevels(const float* left, const float* right, size_t frames); // full scale 1.0
