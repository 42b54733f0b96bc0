#pragma once

#include "Syllable.h"

#include <cstdint>
#include <vector>

// Turns a list of syllables into sound: each syllable is a phase-continuous
// oscillator following its pitch contour, the song passes through a short,
// soft reverberation as if heard outdoors, and the result is scaled so that
// its loudest sample stands at a fixed level below full scale.
class SongSynth
{
public:
    static constexpr int kSampleRate = 44100;
    static constexpr double kLeadSeconds = 0.25; // silence before the first syllable
    static constexpr double kTailSeconds = 0.7;  // room for the reverberation to fade
    static constexpr double kPeakDbfs = -3.0;

    // The samples of the whole song, in -1..1.
    static std::vector<float> render(const std::vector<Syllable>& syllables);

    // The contour's pitch at x in 0..1 of the syllable's length.
    static double pitchAt(const std::vector<double>& pitch, double x);

    // 16-bit samples, rounded; the input is expected within -1..1.
    static std::vector<int16_t> toPcm16(const std::vector<float>& samples);
};
