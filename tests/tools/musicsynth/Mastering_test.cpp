/*
 * Masters a synthetic mix and measures the result, first against explicit loudness and ceiling
 * targets, then for the shape of the fades. The mix is mostly quiet with one short loud burst, so
 * the gain that brings the tone to its target pushes the burst into the limiter.
 */
#include "Audio.h"
#include "Levels.h"
#include "Mastering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Ten seconds of a quiet tone with one loud burst in the middle.
StereoBuffer QuietToneWithABurst()
{
    // The tone alone has an RMS near -29 dB on the left, so reaching -20 dB takes a gain of about
    // 2.8. That would lift the burst's peak of up to 0.45 well past full scale.
    StereoBuffer mix(10 * kSampleRate);
    for (size_t i = 0; i < mix.frames(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double value = 0.05 * std::sin(2.0 * std::numbers::pi * 330.0 * t);
        if (t >= 5.0 && t < 5.01)
            value += 0.4 * std::sin(2.0 * std::numbers::pi * 660.0 * t);
        mix.left[i] = static_cast<float>(value);
        mix.right[i] = static_cast<float>(0.8 * value);
    }
    return mix;
}

TEST(Mastering, BringsTheMixToItsLoudnessAndHoldsPeaksUnderTheCeiling)
{
    StereoBuffer mix = QuietToneWithABurst();
    MasteringTargets targets;
    targets.fadeIn = 1;
    targets.fadeOut = 2;
    targets.rmsDb = -20;
    targets.ceilingDb = -3;
    Master(mix, targets);
    const Levels levels = MeasureLevels(mix.left.data(), mix.right.data(), mix.frames());
    EXPECT_NEAR(levels.rmsDb, -20, 0.5);
    EXPECT_LE(levels.peakDb, -3 + 1e-4);
    EXPECT_GT(levels.peakDb, -3.5) << "the burst is held at the ceiling, not far below it";
    EXPECT_EQ(levels.clipped, 0u);

    // The tone away from the burst keeps its level: the limiter lets go.
    const auto calm =
        MeasureLevels(mix.left.data() + 3 * kSampleRate, mix.right.data() + 3 * kSampleRate, kSampleRate);
    // Both one-second windows lie outside the fades and the burst, so they hold the same tone. A
    // limiter still holding the level down a second after the burst would make this one quieter.
    const auto after =
        MeasureLevels(mix.left.data() + 6 * kSampleRate, mix.right.data() + 6 * kSampleRate, kSampleRate);
    EXPECT_NEAR(after.rmsDb, calm.rmsDb, 0.1);
}

TEST(Mastering, FadesInAndOutToSilence)
{
    StereoBuffer mix = QuietToneWithABurst();
    MasteringTargets targets;
    targets.fadeIn = 1;
    targets.fadeOut = 2;
    Master(mix, targets);
    // Gives the level of the tenth of a second that starts at the given time. With these fades,
    // 0.45 s is about halfway up, 1.5 s and 7.5 s are at full level, and 8.5 s is a quarter of the
    // way into the fade-out.
    const auto window = [&](double from) {
        const auto start = static_cast<size_t>(from * kSampleRate);
        return MeasureLevels(mix.left.data() + start, mix.right.data() + start, kSampleRate / 10).rmsDb;
    };
    EXPECT_EQ(mix.left.front(), 0.0f);
    EXPECT_EQ(mix.right.back(), 0.0f);
    EXPECT_LT(window(0.0), window(0.45) - 6);
    EXPECT_LT(window(0.45), window(1.5) - 1);
    EXPECT_LT(window(9.9), window(8.5) - 20);
    EXPECT_LT(window(8.5), window(7.5) - 1);
}

} // namespace
