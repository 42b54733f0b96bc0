/*
 * Checks the pitch layer against tables of worked answers: note names to numbers, numbers to
 * frequencies, chord symbols to tones, and chords to voiced pitches. Pitches count semitones with
 * C4 at 60, while a chord's root and bass are pitch classes from 0 to 11 and its tones are offsets
 * from the root. VoiceChord turns those offsets into actual pitches at or above a given low note.
 */
#include "Pitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

namespace {

TEST(NoteNames, ReadLetterAccidentalsAndOctave)
{
    const struct
    {
        // The accidental shifts the pitch after the octave is fixed by the letter, so B#3 is 59 +
        // 1 = 60, the same key as C4, and Cb4 is 59. Names are case-sensitive, and the octave is
        // exactly one digit with nothing after it.
        const char* name;
        std::optional<int> pitch;
    } cases[] = {
        {"C4", 60},
        {"A4", 69},
        {"F#5", 78},
        {"Bb3", 58},
        {"B#3", 60},
        {"Cb4", 59},
        {"Ebb4", 62},
        {"C0", 12},
        {"H4", std::nullopt},
        {"c4", std::nullopt},
        {"C", std::nullopt},
        {"C10", std::nullopt},
        {"C-1", std::nullopt},
        {"C+4", std::nullopt},
        {"C4x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseNoteName(c.name), c.pitch) << c.name;
}

TEST(NoteNames, TuneToConcertPitch)
{
    EXPECT_DOUBLE_EQ(PitchFrequency(69), 440.0);
    EXPECT_DOUBLE_EQ(PitchFrequency(81), 880.0);
    EXPECT_NEAR(PitchFrequency(60), 261.626, 0.001);
}

TEST(ChordSymbols, GiveRootBassAndStackedTones)
{
    const struct
    {
        // A slash changes only the bass: Gmaj7/D keeps the tones of Gmaj7 and gets bass 2. Without
        // a slash the bass equals the root. A ninth stays at 14 here and is folded into the octave
        // only when voiced.
        const char* symbol;
        int root;
        int bass;
        std::vector<int> tones;
    } cases[] = {
        {"D", 2, 2, {0, 4, 7}},
        {"Bm7", 11, 11, {0, 3, 7, 10}},
        {"Gmaj7/D", 7, 2, {0, 4, 7, 11}},
        {"A7sus4", 9, 9, {0, 5, 7, 10}},
        {"D9", 2, 2, {0, 4, 7, 10, 14}},
        {"F#m7b5", 6, 6, {0, 3, 6, 10}},
        {"Bbmaj7/F", 10, 5, {0, 4, 7, 11}},
        {"Asus2", 9, 9, {0, 2, 7}},
    };
    for (const auto& c : cases) {
        const auto chord = ParseChord(c.symbol);
        ASSERT_TRUE(chord) << c.symbol;
        EXPECT_EQ(chord->root, c.root) << c.symbol;
        EXPECT_EQ(chord->bass, c.bass) << c.symbol;
        EXPECT_EQ(chord->tones, c.tones) << c.symbol;
    }
    for (const char* bad : {"", "X", "Dmajor", "C/", "C/H", "C/Dx", "m7", "Cmaj7/"})
        EXPECT_FALSE(ParseChord(bad)) << bad;
}

TEST(Voicings, CloseKeepsEveryToneInTheOctaveFromTheLowNote)
{
    // From A3, the tones of Dmaj7 come out sorted by pitch, not by chord order: A 57, C# 61, D 62,
    // F# 66.
    const int a3 = 57;
    EXPECT_EQ(VoiceChord(*ParseChord("Dmaj7"), Voicing::Close, a3), (std::vector<int>{57, 61, 62, 66}));
    // A ninth folds into the octave; a slash bass is one more tone of it.
    EXPECT_EQ(VoiceChord(*ParseChord("D9"), Voicing::Close, a3), (std::vector<int>{57, 60, 62, 64, 66}));
    // E is both the bass and a chord tone, yet it appears once.
    EXPECT_EQ(VoiceChord(*ParseChord("C/E"), Voicing::Close, a3), (std::vector<int>{60, 64, 67}));
}

TEST(Voicings, CloseLetsTheChordsOfAProgressionMoveBySteps)
{
    const char* progression[] = {"Dmaj7", "Bm7", "Gmaj7", "Asus4", "A", "Dmaj7", "Em7", "F#m7", "Gmaj7", "A"};
    for (size_t i = 0; i + 1 < std::size(progression); ++i) {
        const auto from = VoiceChord(*ParseChord(progression[i]), Voicing::Close, 57);
        const auto to = VoiceChord(*ParseChord(progression[i + 1]), Voicing::Close, 57);
        // Every tone of the next chord lies close to some tone of this one.
        for (int pitch : to) {
            // Starting at 12 is high enough, since close voicings from the same low note lie
            // within one octave.
            int nearest = 12;
            for (int before : from)
                nearest = std::min(nearest, std::abs(pitch - before));
            EXPECT_LE(nearest, 2) << progression[i] << " to " << progression[i + 1];
        }
    }
}

TEST(Voicings, RootPutsTheBassLowestAndStacksTheChordAboveIt)
{
    // The bass goes to its first place at or above the low note and the chord is stacked from the
    // next root above it. For C/E that is E2 at 40, then C3 at 48 with 52 and 55. When the bass is
    // the root, as in A, it is not doubled.
    const int e2 = 40;
    EXPECT_EQ(VoiceChord(*ParseChord("A"), Voicing::Root, e2), (std::vector<int>{45, 49, 52}));
    EXPECT_EQ(VoiceChord(*ParseChord("C/E"), Voicing::Root, e2), (std::vector<int>{40, 48, 52, 55}));
    EXPECT_EQ(VoiceChord(*ParseChord("Gmaj7/D"), Voicing::Root, 38), (std::vector<int>{38, 43, 47, 50, 54}));
}

} // namespace
