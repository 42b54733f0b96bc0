#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

// Everything is rendered at the rate the pieces ship at.
constexpr int kSampleRate = 44100;

struct StereoBuffer
{
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoBuffer(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t frames() const { return left.size(); }
};

// sin(2 pi x) for any x, read from a table: far cheaper than std::sin and
// exact enough for vibratos, sweeps and envelopes.
class SineTable
{
public:
    static constexpr int kSize = 4096;

    static const SineTable& instance()
    {
        static const SineTable table;
        return table;
    }

    float at(double cycles) const
    {
        const double position = (cycles - std::floor(cycles)) * kSize;
        const auto index = static_cast<int>(position);
        const auto fraction = static_cast<float>(position - index);
        return m_values[index] + fraction * (m_values[index + 1] - m_values[index]);
    }

private:
    SineTable()
    {
        for (int i = 0; i <= kSize; ++i)
            m_values[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
    }
    std::array<float, kSize + 1> m_values{};
};

// A smooth step from 0 to 1 as x goes from 0 to 1 (half a cosine): the
// shape of every fade, so that no sound starts or stops with a click.
inline float SmoothStep(double x)
{
    if (x <= 0)
        return 0.0f;
    if (x >= 1)
        return 1.0f;
    return 0.5f - 0.5f * SineTable::instance().at(0.25 + 0.5 * x);
}

inline double DbToGain(double db)
{
    return std::pow(10.0, db / 20.0);
}
