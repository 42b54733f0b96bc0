#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

// Pitches are semitone numbers: 60 is middle C (C4), 69 the A4 of 440 Hz.
// Note names are a letter A-G, any number of "#" or "b", and an octave
// number ("F#5", "Bb3"); a pitch class is the same without the octave.
std::optional<int> ParsePitchClass(const QByteArray& text, int* length = nullptr);
std::optional<int> ParseNoteName(const QByteArray& text);
double PitchFrequency(double pitch);

// A chord symbol: root, quality and an optional bass note after a slash
// ("Dmaj7", "Bm7", "A7sus4", "Gmaj7/D"). The tones are the semitone
// offsets of its notes above the root, in the order they are stacked.
struct Chord
{
    int root = 0; // pitch class
    int bass = 0; // pitch class of the lowest note
    std::vector<int> tones;
};

std::optional<Chord> ParseChord(const QByteArray& text);

// How a part lays a chord out on its instrument, starting at a low pitch.
// Close: every pitch class of the chord once, in the octave from the low
// pitch up, so that neighbouring chords share or move by small steps.
// Root: the bass note at the lowest place from the low pitch up, and the
// chord stacked from its root above it, as a bass or an arpeggio wants it.
enum class Voicing
{
    Close,
    Root
};

std::vector<int> VoiceChord(const Chord& chord, Voicing voicing, int low);
