/*
 * Renders single notes with NoteRenderer and examines the raw samples for smooth edges, correct
 * pitch, duration, response to velocity and repeatability. The two helpers do the measuring: Peak
 * finds the largest sample in a range and PowerAt the strength of one frequency. Thresholds are
 * relative to the note's own peak or to another measurement wherever possible, so the tests don't
 * fix how loud an instrument is.
 */
#include "Audio.h"
#include "Voices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The end of the range is clamped to the samples, and an empty range gives 0.
float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX)
{
    float peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

// The power of one frequency in a stretch of samples (Goertzel, through a
// Hann window so that neighbouring frequencies do not leak in).
double PowerAt(const std::vector<float>& samples, size_t from, size_t to, double hz)
{
    // The recurrence needs only the last two states, and the power follows from them at the end.
    // The range is not clamped, so it must lie within the samples. The result is not scaled by the
    // length either, so only powers taken over equal ranges can be compared.
    const double c = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kSampleRate);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < to; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i - from) /
                                                 static_cast<double>(to - from));
        const double s = hann * samples[i] + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

Instrument Of(Kind kind)
{
    Instrument instrument;
    instrument.kind = kind;
    return instrument;
}

const Kind kAll[] = {Kind::Pad,     Kind::Strings, Kind::Flute, Kind::Bass, Kind::Piano,
                     Kind::Marimba, Kind::Kalimba, Kind::Bell,  Kind::Drum, Kind::Shaker};

TEST(Voices, EveryNoteRisesFromSilenceAndFadesBackWithoutAJump)
{
    NoteRenderer renderer;
    for (Kind kind : kAll) {
        // The fields are start, length, pitch, velocity and gain. Unpitched kinds get pitch 0.
        const PlayedNote note{0, 0.5, IsPitched(kind) ? 57 : 0, 0.8, 1.0};
        std::vector<float> out;
        renderer.render(Of(kind), note, 1, out);
        // Must stay an ASSERT: the tail check below subtracts 220 from the size, which would wrap
        // around for a shorter result.
        ASSERT_GT(out.size(), 2000u) << static_cast<int>(kind);
        const float peak = Peak(out);
        ASSERT_GT(peak, 0.01f) << static_cast<int>(kind);
        EXPECT_EQ(out.front(), 0.0f) << static_cast<int>(kind);
        EXPECT_LT(Peak(out, 0, 44), 0.5f * peak)
            << "the first millisecond is a rise " << static_cast<int>(kind);
        EXPECT_LT(Peak(out, out.size() - 220), 0.01f * peak)
            << "the last 5 ms are a faded tail " << static_cast<int>(kind);
        if (kind != Kind::Shaker) {
            // A click is a jump: a tone changes by far less from sample to sample.
            float jump = 0;
            // For scale, a pure sine at pitch 57, which is 220 Hz, moves by at most about 3% of
            // its amplitude between samples, so 30% leaves ample room for overtones.
            for (size_t i = 1; i < out.size(); ++i)
                jump = std::max(jump, std::abs(out[i] - out[i - 1]));
            EXPECT_LT(jump, 0.3f * peak) << static_cast<int>(kind);
        }
    }
}

TEST(Voices, PitchedVoicesSoundTheirNote)
{
    NoteRenderer renderer;
    for (Kind kind : kAll) {
        if (!IsPitched(kind))
            continue;
        for (int pitch : {45, 69}) {
            std::vector<float> out;
            renderer.render(Of(kind), {0, 1.0, pitch, 0.8, 1.0}, 3, out);
            // The window skips the attack and ends before the held second is over. Its 0.8 s are
            // needed for resolution: a Hann window of that length separates tones more than 2.5 Hz
            // apart, and a quarter tone from pitch 45, at 110 Hz, is only about 3.1 Hz away.
            const size_t from = kSampleRate / 10, to = 9 * kSampleRate / 10;
            const double hz = PitchFrequency(pitch);
            const double on = PowerAt(out, from, to, hz);
            // A quarter tone either side, and a fifth above, is far weaker.
            for (double off : {-0.5, 0.5, 7.0})
                EXPECT_GT(on, 10.0 * PowerAt(out, from, to, hz * std::exp2(off / 12.0)))
                    << static_cast<int>(kind) << " pitch " << pitch << " off " << off;
        }
    }
}

TEST(Voices, HeldAndDampedNotesEndAfterTheirReleaseAndStruckOnesRingOn)
{
    NoteRenderer renderer;
    const struct
    {
        Kind kind;
        // With -1 the tail is left to the kind: the flute then ends about 0.2 s after the note and
        // the pad about 2.2 s after. A given release replaces that, so a flute held 0.3 s with a
        // release of 1 s lasts 1.3 s.
        double release;
        double lastsAtLeast, lastsAtMost; // seconds, for a note held 0.3 s
    } cases[] = {
        {Kind::Flute, -1, 0.5, 0.53}, {Kind::Flute, 1.0, 1.3, 1.31}, {Kind::Piano, 0.2, 0.5, 0.51},
        {Kind::Pad, -1, 2.5, 2.51},   {Kind::Kalimba, -1, 2.0, 8.0}, {Kind::Bell, -1, 3.0, 15.0},
    };
    for (const auto& c : cases) {
        Instrument instrument = Of(c.kind);
        instrument.release = c.release;
        std::vector<float> out;
        renderer.render(instrument, {0, 0.3, 69, 0.8, 1.0}, 5, out);
        const double seconds = static_cast<double>(out.size()) / kSampleRate;
        EXPECT_GE(seconds, c.lastsAtLeast) << static_cast<int>(c.kind);
        EXPECT_LE(seconds, c.lastsAtMost) << static_cast<int>(c.kind);
    }
}

TEST(Voices, AHarderStrokeIsLouderAndBrighter)
{
    NoteRenderer renderer;
    std::vector<float> soft, hard;
    renderer.render(Of(Kind::Piano), {0, 1.0, 57, 0.4, 1.0}, 9, soft);
    renderer.render(Of(Kind::Piano), {0, 1.0, 57, 1.0, 1.0}, 9, hard);
    // How much of the sound changes fast: the power of its differences.
    const auto brightness = [](const std::vector<float>& out) {
        double change = 0, power = 0;
        for (size_t i = 1; i < out.size(); ++i) {
            change += std::pow(out[i] - out[i - 1], 2.0);
            power += std::pow(out[i], 2.0);
        }
        return change / power;
    };
    EXPECT_GT(Peak(hard), 2.0f * Peak(soft));
    EXPECT_GT(brightness(hard), 1.5 * brightness(soft));
}

TEST(Voices, TheSameNoteAndSeedRenderTheSameSamples)
{
    NoteRenderer renderer;
    for (Kind kind : {Kind::Flute, Kind::Shaker, Kind::Pad}) {
        std::vector<float> first, again, other;
        const PlayedNote note{0, 0.4, IsPitched(kind) ? 64 : 0, 0.7, 1.0};
        renderer.render(Of(kind), note, 11, first);
        // A new renderer must match one that has already rendered other notes, so nothing may
        // carry over from one note to the next.
        NoteRenderer fresh;
        fresh.render(Of(kind), note, 11, again);
        renderer.render(Of(kind), note, 12, other);
        EXPECT_EQ(first, again) << static_cast<int>(kind);
        EXPECT_NE(first, other) << "the seed varies breath, grains and phases " << static_cast<int>(kind);
    }
}

} // namespace
