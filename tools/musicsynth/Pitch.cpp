/*
 * Reads note and chord names and turns them into pitch numbers, where 60 is C4 and 69 is the A of
 * 440 Hz. ParsePitchClass does the letters and accidentals for both parsers, and VoiceChord later
 * places a parsed chord's relative tones at real pitches. Text that does not parse gives an empty
 * optional.
 */
#include "Pitch.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Reads only the start of the text and reports through length how much it used, so callers must
// deal with the rest themselves.
std::optional<int> ParsePitchClass(const QByteArray& text, int* length)
{
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.isEmpty() || text[0] < 'A' || text[0] > 'G')
        return std::nullopt;
    int pitch = kLetters[text[0] - 'A'];
    int used = 1;
    while (used < text.size() && (text[used] == '#' || text[used] == 'b')) {
        pitch += text[used] == '#' ? 1 : -1;
        ++used;
    }
    if (length)
        *length = used;
    // Accidentals can leave the octave on either side: Cb is -1 and wraps to 11, B# is 12 and
    // wraps to 0.
    return (pitch % 12 + 12) % 12;
}

std::optional<int> ParseNoteName(const QByteArray& text)
{
    int used = 0;
    const auto pitchClass = ParsePitchClass(text, &used);
    if (!pitchClass)
        return std::nullopt;
    // The octave belongs to the letter: Cb4 is B3, B#3 is C4.
    int letterPitch = *ParsePitchClass(text.left(1));
    // Counted again because the pitch class above has already been wrapped. Cb4 is 60 + 0 - 1 =
    // 59, and B#3 is 48 + 11 + 1 = 60.
    const int accidentals = static_cast<int>(text.left(used).count('#') - text.left(used).count('b'));
    bool ok = false;
    const int octave = text.mid(used).toInt(&ok);
    // toInt would accept a plus sign, so C+4 is refused explicitly.
    if (!ok || octave < 0 || octave > 9 || text.mid(used).startsWith('+'))
        return std::nullopt;
    return (octave + 1) * 12 + letterPitch + accidentals;
}

// Twelve steps double the frequency, so 81 gives 880 Hz; fractions of a step work too.
double PitchFrequency(double pitch)
{
    return 440.0 * std::exp2((pitch - 69.0) / 12.0);
}

std::optional<Chord> ParseChord(const QByteArray& text)
{
    // Qualities and the tones they stack above the root; 14 is the ninth.
    static const std::pair<const char*, std::vector<int>> kQualities[] = {
        {"", {0, 4, 7}},           {"m", {0, 3, 7}},         {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},      {"7", {0, 4, 7, 10}},     {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},     {"9", {0, 4, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}},
        {"m9", {0, 3, 7, 10, 14}}, {"add9", {0, 4, 7, 14}},  {"madd9", {0, 3, 7, 14}},
        {"sus2", {0, 2, 7}},       {"sus4", {0, 5, 7}},      {"7sus4", {0, 5, 7, 10}},
        {"m7b5", {0, 3, 6, 10}},   {"dim", {0, 3, 6}},
    };
    int used = 0;
    const auto root = ParsePitchClass(text, &used);
    if (!root)
        return std::nullopt;
    QByteArray quality = text.mid(used);
    Chord chord;
    chord.root = *root;
    chord.bass = *root;
    const qsizetype slash = quality.indexOf('/');
    if (slash >= 0) {
        int bassLength = 0;
        const auto bass = ParsePitchClass(quality.mid(slash + 1), &bassLength);
        // The bass must use up all that follows the slash, so C/Gm is refused.
        if (!bass || slash + 1 + bassLength != quality.size())
            return std::nullopt;
        chord.bass = *bass;
        quality.truncate(slash);
    }
    // The quality has to match a name exactly; an empty one is a major triad.
    for (const auto& [name, tones] : kQualities) {
        if (quality == name) {
            chord.tones = tones;
            return chord;
        }
    }
    return std::nullopt;
}

std::vector<int> VoiceChord(const Chord& chord, Voicing voicing, int low)
{
    // The lowest pitch of a class at or above the low pitch.
    const auto from = [low](int pitchClass) { return low + ((pitchClass - low) % 12 + 12) % 12; };
    std::vector<int> pitches;
    // Close voicing folds all tones into the octave from low upwards. C with low 55 becomes 55,
    // 60, 64. The bass is usually a chord tone as well, so duplicates are removed.
    if (voicing == Voicing::Close) {
        pitches.push_back(from(chord.bass));
        for (int tone : chord.tones)
            pitches.push_back(from(chord.root + tone));
        std::sort(pitches.begin(), pitches.end());
        pitches.erase(std::unique(pitches.begin(), pitches.end()), pitches.end());
        return pitches;
    }
    const int bass = from(chord.bass);
    // The root is placed at or above the bass, and the tones keep their spread above it. C/G with
    // low 40 gives bass 43 and root 48, so 43, 48, 52, 55.
    const int root = bass + ((chord.root - chord.bass) % 12 + 12) % 12;
    pitches.push_back(bass);
    for (int tone : chord.tones) {
        // With the root in the bass, its tone 0 is the bass note itself and is not doubled.
        if (root + tone != bass)
            pitches.push_back(root + tone);
    }
    std::sort(pitches.begin() + 1, pitches.end());
    return pitches;
}
