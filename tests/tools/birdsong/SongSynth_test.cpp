/*
 * Checks the path from syllables to a playable file in three steps: pitch contour and rendering in
 * SongSynth, conversion to 16-bit values, and the wave header that WaveFileBytes puts in front of
 * them. Each step is fed small hand-made input, so the expected numbers can be worked out without
 * the others. Rendering is judged by measuring the samples, not by comparing them with a stored
 * sound.
 */
#include "SongSynth.h"
#include "WaveFile.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Loudest absolute value in the half-open span from..to. The end is cut to the sample count, so
// the default means up to the last sample; an empty span gives 0.
double peakOf(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    double peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, static_cast<double>(std::abs(samples[i])));
    return peak;
}

TEST(SongSynth, PitchContourRunsSmoothlyThroughItsPoints)
{
    // The points are spread evenly over x from 0 to 1: of three points the middle one lies at 0.5.
    // No points give 0, a single point holds everywhere, and x outside the span takes the nearer
    // end.
    struct Case
    {
        std::vector<double> pitch;
        double x;
        double expected;
    } const cases[] = {
        {{}, 0.5, 0},
        {{3000}, 0.7, 3000},
        {{2000, 4000}, 0.0, 2000},
        {{2000, 4000}, 1.0, 4000},
        {{2000, 4000}, 0.5, 3000},
        {{2000, 5000, 3000}, 0.5, 5000},
        {{2000, 5000, 3000}, 1.5, 3000}, // beyond the end holds the last point
        {{2000, 5000, 3000}, -1.0, 2000},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SongSynth::pitchAt(c.pitch, c.x), c.expected, 1e-6) << c.x;
}

TEST(SongSynth, RendersAWhistleAtItsPitchWithSoftEdgesAtAFixedPeak)
{
    Syllable s;
    s.start = 0.5;
    s.length = 0.5;
    s.pitch = {2000, 2000};
    s.overtone = 0;
    s.attack = 0.02;
    s.release = 0.03;
    const std::vector<float> out = SongSynth::render({s});
    const int rate = SongSynth::kSampleRate;
    // The syllable ends at 0.5 + 0.5 = 1.0 second, with the lead before it and the tail after it.
    ASSERT_EQ(out.size(), static_cast<std::size_t>(
                              std::lround((SongSynth::kLeadSeconds + 1.0 + SongSynth::kTailSeconds) * rate)));

    // Silence until the syllable starts.
    const auto first = static_cast<std::size_t>((SongSynth::kLeadSeconds + s.start) * rate);
    EXPECT_EQ(peakOf(out, 0, first), 0.0);
    // The loudest sample stands at the fixed peak level.
    EXPECT_NEAR(20 * std::log10(peakOf(out)), SongSynth::kPeakDbfs, 0.01);
    // 2000 Hz: count the rising zero crossings across the steady middle.
    const std::size_t from = first + rate / 10, to = first + 4 * rate / 10;
    // The window runs from 0.1 to 0.4 seconds into the syllable, clear of the 0.02 attack and 0.03
    // release. At 2000 Hz its 0.3 seconds hold about 600 rising crossings, and the tolerance of 20
    // Hz allows 6 more or fewer.
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += out[i - 1] < 0 && out[i] >= 0;
    EXPECT_NEAR(crossings / 0.3, 2000, 20);
    // It rises softly: the first millisecond stays far below the peak.
    EXPECT_LT(peakOf(out, first, first + rate / 1000), 0.02);
    // The reverberation has died away by the end.
    EXPECT_LT(peakOf(out, out.size() - rate / 100), 0.001);
}

TEST(SongSynth, TurnsSamplesIntoRoundedSixteenBitValues)
{
    // The scale is 32767 on both sides, so -1 gives -32767 and never -32768. Values beyond full
    // scale are clamped instead of wrapping round. 0.5 becomes 16383.5 and rounds to 16384;
    // 0.00002 becomes about 0.66 and rounds to 1, where cutting off would give 0.
    EXPECT_EQ(SongSynth::toPcm16({0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -2.0f, 0.00002f}),
              (std::vector<int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767, 1}));
}

TEST(WaveFile, DescribesSixteenBitMonoPcmAndHoldsTheSamples)
{
    const QByteArray bytes = WaveFileBytes({1, -2, 32767}, 44100);
    ASSERT_EQ(bytes.size(), 44 + 6);
    EXPECT_EQ(bytes.left(4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 36 remaining header bytes plus 3 samples of
    // 2 bytes.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 36u + 6u);
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 20), 1); // PCM
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 22), 1); // mono
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 24), 44100u);
    // Bytes per second: 44100 samples of one channel at 2 bytes.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 28), 88200u);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 34), 16);
    EXPECT_EQ(bytes.mid(36, 4), "data");
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 40), 6u);
    // The second sample starts 2 bytes after the 44-byte header; its negative value also checks
    // the sign and byte order.
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 46), -2);
}

} // namespace
