/*
 * Feeds short scores written in the score language through ParseScore and Arrange, then checks the
 * resulting notes for pitch, start, length, velocity and gain. Start times and lengths are in
 * seconds, so each test picks a tempo that makes the arithmetic easy. Notes from patterns and
 * melodies are compared with a tolerance because their timing is varied a little, while held
 * chords must start exactly on time. The last test bounds that variation and checks that it
 * repeats.
 */
#include "Arrangement.h"
#include "Score.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A score that does not parse records a failure carrying the parser's message and yields an empty
// Score. EXPECT is needed here because a gtest ASSERT cannot be used in a function that returns a
// value.
Score Parsed(const QByteArray& text)
{
    QString error;
    const auto score = ParseScore(text, &error);
    EXPECT_TRUE(score) << error.toStdString();
    return score.value_or(Score{});
}

// At 60 beats a minute a beat is a second; patterns may come up to a few
// milliseconds early or late.
constexpr double kLoose = 0.0061;

TEST(Arrangement, WalksAPatternThroughTheChordOfEachStep)
{
    const Score score = Parsed(R"(title = T
tempo = 60
meter = 4
form = A
instrument keys piano low=C4
section A
chords C | F:2 G:2
keys pattern 1/4 1 _ 3+ -
)");
    const Performance performance = Arrange(score);
    EXPECT_DOUBLE_EQ(performance.seconds, 8.0);
    const auto& notes = performance.notes[0];
    // C from C4: C4 E4 G4; F: C4 F4 A4; G: D4 G4 B4.
    const struct
    {
        // The four steps last a beat each and start again in bar 2. Step 1 sounds for two beats
        // because the hold follows it, and 3+ is the third voiced tone an octave up: G4 is 67, so
        // 79. At beat 6 the chord is already G, whose third tone B4 is 71, so 83.
        double start, length;
        int pitch;
    } expected[] = {{0, 2, 60}, {2, 1, 79}, {4, 2, 60}, {6, 1, 83}};
    ASSERT_EQ(notes.size(), std::size(expected));
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_NEAR(notes[i].start, expected[i].start, kLoose) << i;
        // Twice the tolerance of the start leaves room for a shift at either end of the note.
        EXPECT_NEAR(notes[i].length, expected[i].length, 2 * kLoose) << i;
        EXPECT_EQ(notes[i].pitch, expected[i].pitch) << i;
    }
    EXPECT_GT(notes[0].velocity, notes[1].velocity) << "the downbeat is stronger than beat 3";
}

TEST(Arrangement, HoldsChordsAndLetsSharedTonesSoundOn)
{
    const Score score = Parsed(R"(title = T
tempo = 60
meter = 4
form = A
instrument pad pad low=C4
section A
chords C | Am | F
pad hold level=-6
)");
    const Performance performance = Arrange(score);
    const auto& notes = performance.notes[0];
    // C4 E4 G4, then A4 comes in over C4 E4, then F4 over C4 and A4.
    const struct
    {
        int pitch;
        double start, length;
    } expected[] = {{60, 0, 12}, {64, 0, 8}, {67, 0, 4}, {69, 4, 8}, {65, 8, 4}};
    ASSERT_EQ(notes.size(), std::size(expected));
    for (const auto& e : expected) {
        // Notes are looked up by pitch and start, so this test does not depend on their order in
        // the list.
        const auto note = std::find_if(notes.begin(), notes.end(), [&](const PlayedNote& n) {
            return n.pitch == e.pitch && std::abs(n.start - e.start) < 1e-9;
        });
        ASSERT_NE(note, notes.end()) << e.pitch;
        EXPECT_DOUBLE_EQ(note->length, e.length) << e.pitch;
        // The part's level of -6 dB becomes a linear gain of about 0.501.
        EXPECT_NEAR(note->gain, std::pow(10.0, -6.0 / 20.0), 1e-12);
    }
}

TEST(Arrangement, PlaysMelodiesAndTheFormInOrder)
{
    const Score score = Parsed(R"(title = T
tempo = 120
meter = 2
form = A B A
instrument lead flute
section A
chords C
lead melody E5:0.5 _:0.5 r:0.5 G5:0.5
section B
chords G | G
lead melody D5:4
)");
    const Performance performance = Arrange(score);
    EXPECT_DOUBLE_EQ(performance.seconds, 4.0);
    const auto& notes = performance.notes[0];
    const struct
    {
        // At 120 beats a minute a beat is half a second. The hold extends E5 to one beat, the rest
        // takes the next half beat, and G5 enters at beat 1.5, which is 0.75 s. Section B starts
        // after one bar of two beats, at 1 s, and lasts two bars, so the second A starts at 3 s.
        int pitch;
        double start, length;
    } expected[] = {{76, 0, 0.5}, {79, 0.75, 0.25}, {74, 1, 2}, {76, 3, 0.5}, {79, 3.75, 0.25}};
    ASSERT_EQ(notes.size(), std::size(expected));
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].pitch, expected[i].pitch) << i;
        EXPECT_NEAR(notes[i].start, expected[i].start, kLoose / 2) << i;
        EXPECT_NEAR(notes[i].length, expected[i].length, kLoose) << i;
    }
}

TEST(Arrangement, VariesTimingAndForceSlightlyAndTheSameEachTime)
{
    const QByteArray text = R"(title = T
tempo = 60
meter = 4
form = A A A A
instrument keys kalimba
instrument tick shaker
section A
chords C
keys pattern 1/8 1
tick pattern 1/8 x
)";
    const Performance first = Arrange(Parsed(text));
    const Performance again = Arrange(Parsed(text));
    // Only the title changes, so differences in timing must come from it. The text is copied first
    // because replace changes a QByteArray in place.
    const Performance renamed = Arrange(Parsed(QByteArray(text).replace("title = T", "title = U")));
    for (size_t instrument = 0; instrument < 2; ++instrument) {
        const auto& notes = first.notes[instrument];
        // Four bars of four beats in half-beat steps make 32 notes.
        ASSERT_EQ(notes.size(), 32u);
        int early = 0, late = 0, differs = 0;
        for (size_t i = 0; i < notes.size(); ++i) {
            const double off = notes[i].start - 0.5 * static_cast<double>(i);
            EXPECT_LE(std::abs(off), kLoose) << i;
            early += off < 0 ? 1 : 0;
            late += off > 0 ? 1 : 0;
            // Compared exactly, not with a tolerance: the variation must be reproducible to the
            // last bit.
            EXPECT_EQ(notes[i].start, again.notes[instrument][i].start);
            EXPECT_EQ(notes[i].velocity, again.notes[instrument][i].velocity);
            differs += notes[i].start != renamed.notes[instrument][i].start ? 1 : 0;
        }
        EXPECT_GT(early, 4);
        EXPECT_GT(late, 4);
        EXPECT_GT(differs, 16) << "another piece varies differently";
    }
}

} // namespace
