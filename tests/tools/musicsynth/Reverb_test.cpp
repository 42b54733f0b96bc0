/*
 * Sends a chord that stops halfway through the buffer into the reverb and measures its output in
 * time windows, to check balance, width and decay. The tests put no dry sound into the mix
 * themselves, so the levels describe what AddReverb added.
 */
#include "Audio.h"
#include "Levels.h"
#include "Reverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A held chord for three seconds, then silence.
std::vector<float> HeldChord()
{
    std::vector<float> send(6 * kSampleRate, 0.0f);
    for (size_t i = 0; i < 3 * static_cast<size_t>(kSampleRate); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double value = 0;
        for (double hz : {220.0, 277.18, 329.63, 415.3})
            value += 0.1 * std::sin(2.0 * std::numbers::pi * hz * t);
        send[i] = static_cast<float>(value);
    }
    return send;
}

// Times are in seconds. Passing the same channel as both sides makes MeasureLevels report the
// level of that channel alone.
double Db(const StereoBuffer& mix, bool left, double from, double to)
{
    const auto start = static_cast<size_t>(from * kSampleRate);
    const auto count = static_cast<size_t>((to - from) * kSampleRate);
    const float* channel = (left ? mix.left.data() : mix.right.data()) + start;
    return MeasureLevels(channel, channel, count).rmsDb;
}

TEST(Reverb, RingsOnAfterTheSoundAndStaysInTheMiddle)
{
    for (double room : {0.5, 0.86}) {
        StereoBuffer mix(6 * kSampleRate);
        AddReverb(HeldChord(), room, mix);
        // Equal loudness and differing samples are checked together: the first keeps the reverb
        // centred, the second rules out a plain copy of one side.
        EXPECT_NEAR(Db(mix, true, 0, 6), Db(mix, false, 0, 6), 0.05) << room;
        EXPECT_NE(mix.left, mix.right) << "the sides differ, which makes it wide";
        // Still sounding a moment after the chord, fading away later.
        EXPECT_GT(Db(mix, true, 3.1, 3.3), Db(mix, true, 2.0, 2.2) - 20) << room;
        EXPECT_LT(Db(mix, true, 5.5, 6.0), Db(mix, true, 3.1, 3.3) - 20) << room;
    }
    StereoBuffer big(6 * kSampleRate), small(6 * kSampleRate);
    // The chord ends at 3 s, so the window from 3.5 s to 4 s holds only the tail.
    AddReverb(HeldChord(), 0.9, big);
    AddReverb(HeldChord(), 0.3, small);
    EXPECT_GT(Db(big, true, 3.5, 4.0), Db(small, true, 3.5, 4.0) + 6) << "a bigger room rings longer";
}

} // namespace
