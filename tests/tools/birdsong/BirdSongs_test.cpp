/*
 * Composes songs for the listed species and judges them at two stages: as a list of syllables from
 * ComposeSong, and as samples once SongSynth::render has turned that list into sound. The first
 * test takes both stages, checking syllable fields before rendering and then length, peak and
 * pauses. The pitch and seed tests stay with the syllables, so they need no rendering.
 */
#include "BirdSongs.h"
#include "SongSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Starts inverted, so the first pitch examined replaces both ends.
struct Range
{
    double low = 1e9;
    double high = 0;
};

// The lowest and highest pitch the song's syllables reach.
Range pitchRange(const std::vector<Syllable>& song)
{
    Range r;
    for (const Syllable& s : song) {
        // Samples the contour at 41 evenly spaced points, both ends included, since a curve can
        // bend beyond its end pitches between them. The trill swings to either side of the
        // contour, so its depth widens both limits: 3000 Hz with a depth of 200 counts as 2800 to
        // 3200.
        for (int i = 0; i <= 40; ++i) {
            const double f = SongSynth::pitchAt(s.pitch, i / 40.0);
            r.low = std::min(r.low, f - s.trillDepth);
            r.high = std::max(r.high, f + s.trillDepth);
        }
    }
    return r;
}

TEST(BirdSongs, EverySpeciesSingsFiveToFifteenSecondsWellBelowFullScale)
{
    ASSERT_GE(SongSpecies().size(), 6);
    for (const QByteArray& species : SongSpecies()) {
        for (const uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(species.toStdString() + " seed " + std::to_string(seed));
            const std::vector<Syllable> song = ComposeSong(species, seed);
            // An empty song stops the test here, before its samples are measured.
            ASSERT_FALSE(song.empty());
            for (const Syllable& s : song) {
                EXPECT_GE(s.start, 0.0);
                EXPECT_GT(s.length, 0.01);
                EXPECT_GT(s.level, 0.0);
                EXPECT_LE(s.level, 1.0);
                EXPECT_GE(s.pitch.size(), 1u);
            }
            const std::vector<float> samples = SongSynth::render(song);
            const double seconds = static_cast<double>(samples.size()) / SongSynth::kSampleRate;
            EXPECT_GE(seconds, 5.0);
            EXPECT_LE(seconds, 15.0);
            double peak = 0;
            std::size_t quiet = 0;
            for (const float v : samples) {
                peak = std::max(peak, static_cast<double>(std::abs(v)));
                // The comparison adds 1 for each sample below 0.001, which is 60 dB under full
                // scale.
                quiet += std::abs(v) < 0.001f;
            }
            // A peak of 1.0 is 0 dB, so -1 dB asks for a peak below about 0.891. An all-zero song
            // would pass this line with minus infinity, but its quiet share of 1 fails the upper
            // limit below.
            EXPECT_LT(20 * std::log10(peak), -1.0);
            // Phrases with pauses between them: neither a wall of sound nor silence.
            const double share = static_cast<double>(quiet) / samples.size();
            EXPECT_GT(share, 0.1);
            EXPECT_LT(share, 0.85);
        }
    }
}

TEST(BirdSongs, EachSpeciesKeepsToItsOwnPitches)
{
    struct Case
    {
        const char* species;
        double lowest;
        double highest;
    } const cases[] = {
        {"cuckoo", 450, 800},        {"blackbird", 1200, 7500},  {"robin", 2000, 8500},
        {"chaffinch", 2200, 7000},   {"great-tit", 3000, 7000},  {"wren", 3000, 9000},
        {"song-thrush", 1700, 7000}, {"chiffchaff", 3500, 7500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.species);
        const Range r = pitchRange(ComposeSong(c.species, 1));
        EXPECT_GE(r.low, c.lowest);
        EXPECT_LE(r.high, c.highest);
    }
}

TEST(BirdSongs, TheSameSeedGivesTheSameSongAndAnotherVariesIt)
{
    auto same = [](const std::vector<Syllable>& a, const std::vector<Syllable>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Only timing and pitch are compared, exactly and without tolerance; a difference in
            // level or trill alone would not count.
            if (a[i].start != b[i].start || a[i].length != b[i].length || a[i].pitch != b[i].pitch)
                return false;
        }
        return true;
    };
    for (const QByteArray& species : SongSpecies()) {
        SCOPED_TRACE(species.toStdString());
        EXPECT_TRUE(same(ComposeSong(species, 7), ComposeSong(species, 7)));
        EXPECT_FALSE(same(ComposeSong(species, 7), ComposeSong(species, 8)));
    }
    // An unknown species gives an empty song rather than a substitute.
    EXPECT_TRUE(ComposeSong("dodo", 1).empty());
}

} // namespace
