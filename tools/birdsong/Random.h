#pragma once

#include <cstdint>

// A small random source whose sequence is fixed by its seed on every
// platform and library (the standard distributions are not), so a song
// composed from a seed comes out the same everywhere.
class Random
{
public:
    explicit Random(uint64_t seed) : m_state(seed) {}

    uint64_t next()
    {
        // SplitMix64.
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [low, high).
    double uniform(double low, double high)
    {
        const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
        return low + (high - low) * unit;
    }

    // Uniform among low..high, both included.
    int integer(int low, int high)
    {
        const auto span = static_cast<uint64_t>(high - low + 1);
        return low + static_cast<int>(next() % span);
    }

    bool chance(double probability) { return uniform(0, 1) < probability; }

private:
    uint64_t m_state;
};
