/*
 * Mixes a voice into both channels, reading it a second time through a delay that a slow sine
 * moves, with linear interpolation between samples. The output is added to what the mix already
 * holds.
 */
#include "Chorus.h"

#include <algorithm>
#include <cmath>

void AddChorused(const std::vector<float>& voice, double share, float leftGain, float rightGain,
                 StereoBuffer& mix)
{
    constexpr double kDelay = 0.014;  // seconds
    constexpr double kDepth = 0.0035; // seconds either way
    constexpr double kRates[2] = {0.21, 0.29};
    const SineTable& sine = SineTable::instance();
    const size_t frames = std::min(voice.size(), mix.frames());
    const auto wet = static_cast<float>(share);
    // The voice gives way a little as the copy grows: a share of 0.4 gives 0.8 of the voice and
    // 0.4 of the copy.
    const float dry = 1.0f - 0.5f * wet;
    float* sides[2] = {mix.left.data(), mix.right.data()};
    const float gains[2] = {leftGain, rightGain};
    for (int side = 0; side < 2; ++side) {
        float* out = sides[side];
        for (size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The delay stays between 0.0105 and 0.0175 seconds, about 463 to 772 frames, so index
            // + 1 below never passes i.
            const double delay = (kDelay + kDepth * sine.at(kRates[side] * t + 0.25 * side)) * kSampleRate;
            const double from = static_cast<double>(i) - delay;
            float copy = 0.0f;
            if (from >= 0) {
                const auto index = static_cast<size_t>(from);
                const auto fraction = static_cast<float>(from - static_cast<double>(index));
                copy = voice[index] + fraction * (voice[index + 1] - voice[index]);
            }
            out[i] += gains[side] * (dry * voice[i] + wet * copy);
        }
    }
}
