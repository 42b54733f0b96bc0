/*
 * Parses one small score that uses most of the notation and checks the resulting structure piece
 * by piece, then runs a table of broken scores and compares the exact error texts. Times inside a
 * section are kept in beats, and the form refers to sections by index. Since the messages are
 * matched word for word, rewording one in the parser means changing the table too.
 */
#include "Score.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

const QByteArray kScore = R"(# A small piece.
title = Two Bars
key = C major
tempo = 60
meter = 4
form = A B A

instrument keys piano level=-10 pan=-0.5 low=C3 release=0.8
instrument low  bass
instrument tick shaker

section A
chords C | F C:1 G7:1   # comments may follow
keys   pattern 1/8 1 2+ - _ 3-
  4
low    hold level=-3
tick   pattern 1/4 x o

section B
chords Am7 | Dm7/A
keys   melody C#5:2 r:1 _:1 | Bb4:1.5 _:0.5 r:2 |
)";

// On failure the parser's message goes into the test output, and the empty Score lets the calling
// test continue to its own checks.
Score Parsed(const QByteArray& text)
{
    QString error;
    const auto score = ParseScore(text, &error);
    EXPECT_TRUE(score) << error.toStdString();
    return score.value_or(Score{});
}

TEST(ScoreFile, ReadsAttributesInstrumentsAndForm)
{
    const Score score = Parsed(kScore);
    EXPECT_EQ(score.title, "Two Bars");
    EXPECT_EQ(score.key, "C major");
    EXPECT_EQ(score.tempo, 60);
    EXPECT_EQ(score.meter, 4);
    // The form A B A becomes indexes into the list of sections, so a repeated section is stored
    // once.
    EXPECT_EQ(score.form, (std::vector<int>{0, 1, 0}));
    ASSERT_EQ(score.instruments.size(), 3u);
    const Instrument& keys = score.instruments[0];
    EXPECT_EQ(keys.kind, Kind::Piano);
    EXPECT_EQ(keys.levelDb, -10);
    EXPECT_EQ(keys.pan, -0.5);
    // The low note is stored as a pitch number: C3 is one octave below C4, so 60 - 12 = 48.
    EXPECT_EQ(keys.low, 48);
    EXPECT_EQ(keys.release, 0.8);
    EXPECT_EQ(keys.voicing, Voicing::Close);
    EXPECT_EQ(score.instruments[1].voicing, Voicing::Root) << "a bass plays roots unless told";
    EXPECT_EQ(score.instruments[2].kind, Kind::Shaker);
}

TEST(ScoreFile, SplitsBarsAmongTheirChords)
{
    const Score score = Parsed(kScore);
    const Section& a = score.sections[0];
    EXPECT_EQ(a.bars, 2);
    ASSERT_EQ(a.chords.size(), 4u);
    const struct
    {
        const char* symbol;
        // Starts count from the beginning of the section, not of the bar. In bar 2, C and G7 take
        // one beat each and F, which gives no length, gets the remaining two, so it runs from beat
        // 4 to beat 6.
        double start, beats;
    } expected[] = {{"C", 0, 4}, {"F", 4, 2}, {"C", 6, 1}, {"G7", 7, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.chords[i].symbol, expected[i].symbol);
        EXPECT_EQ(a.chords[i].start, expected[i].start) << i;
        EXPECT_EQ(a.chords[i].beats, expected[i].beats) << i;
    }
}

TEST(ScoreFile, ReadsPatternsWithContinuedLinesAndPartLevels)
{
    const Score score = Parsed(kScore);
    const Section& a = score.sections[0];
    ASSERT_EQ(a.parts.size(), 3u);
    const Part& keys = a.parts[0];
    EXPECT_EQ(keys.mode, Part::Pattern);
    // The step is written as a fraction of a whole note and stored in quarter-note beats, so 1/8
    // is half a beat.
    EXPECT_EQ(keys.stepBeats, 0.5);
    ASSERT_EQ(keys.steps.size(), 6u);
    EXPECT_EQ(keys.steps[0].type, Step::Tone);
    // Tone indexes count from 1, as they are written in the score, and the octave mark is kept
    // apart from them.
    EXPECT_EQ(keys.steps[1].index, 2);
    EXPECT_EQ(keys.steps[1].octave, 1);
    EXPECT_EQ(keys.steps[2].type, Step::Rest);
    EXPECT_EQ(keys.steps[3].type, Step::Hold);
    EXPECT_EQ(keys.steps[4].octave, -1);
    EXPECT_EQ(keys.steps[5].index, 4) << "the indented line goes on";
    EXPECT_EQ(a.parts[1].mode, Part::Hold);
    EXPECT_EQ(a.parts[1].levelDb, -3);
    const Part& tick = a.parts[2];
    ASSERT_EQ(tick.steps.size(), 2u);
    EXPECT_EQ(tick.steps[0].type, Step::Hit);
    // Both marks are hits on an unpitched instrument; x must be the stronger one.
    EXPECT_GT(tick.steps[0].accent, tick.steps[1].accent);
}

TEST(ScoreFile, ReadsMelodiesWithSharpsRestsAndHolds)
{
    const Score score = Parsed(kScore);
    const Part& melody = score.sections[1].parts[0];
    EXPECT_EQ(melody.mode, Part::Melody);
    // Six entries for six tokens: bar lines are checked while reading but leave nothing in the
    // list.
    ASSERT_EQ(melody.notes.size(), 6u);
    EXPECT_EQ(melody.notes[0].pitch, 73) << "C#5: the sharp is no comment";
    EXPECT_EQ(melody.notes[0].beats, 2);
    EXPECT_EQ(melody.notes[1].type, MelodyNote::Rest);
    EXPECT_EQ(melody.notes[2].type, MelodyNote::Hold);
    EXPECT_EQ(melody.notes[3].pitch, 70);
    EXPECT_EQ(melody.notes[3].beats, 1.5);
}

TEST(ScoreFile, RefusesMistakesNamingTheirLine)
{
    const QByteArray head = "title = T\nform = A\ninstrument keys piano\ninstrument tick drum\nsection A\n";
    const struct
    {
        // In "C C:4" the second chord already fills the bar, so nothing is left for the first,
        // while "C:2 G:1" covers only three of four beats. The form comes before the sections it
        // names, so an unknown section can only be found after the rest is read, yet the error
        // still gives the form's line. A missing title or form belongs to no line and is reported
        // without one. Several cases with a bad line also lack a form, and there the error of the
        // line must win.
        QByteArray text;
        const char* message;
    } cases[] = {
        {head + "chords C | Hm7\n", "line 6: unknown chord \"Hm7\""},
        {head + "chords C C:4\n", "line 6: the chords of bar 1 do not fill it"},
        {head + "chords C:2 G:1\n", "line 6: the chords of bar 1 do not fill it"},
        {head + "chords C |\n", "line 6: bar 2 has no chord"},
        {head + "chords C\nkeys melody C4:3 | C4:1\n",
         "line 7: a bar line after 3 beats is not at the end of a bar"},
        {head + "chords C\nkeys melody C4:4 D4:1\n", "line 7: the melody is longer than its section"},
        {head + "chords C\nkeys melody C4\n", "line 7: \"C4\" is not a note and its beats, as D5:2"},
        {head + "chords C\nkeys melody Q4:1\n", "line 7: unknown note \"Q4\""},
        {head + "chords C\nflute hold\n", "line 7: no instrument \"flute\""},
        {head + "chords C\ntick melody C4:1\n", "line 7: an unpitched instrument plays no melody"},
        {head + "chords C\ntick hold\n", "line 7: an unpitched instrument holds no chords"},
        {head + "chords C\ntick pattern 1/8 1 2\n", "line 7: bad step \"1\""},
        {head + "chords C\nkeys pattern 1/8 0 2\n", "line 7: bad step \"0\""},
        {head + "chords C\nkeys pattern 1/8 1x\n", "line 7: bad step \"1x\""},
        {head + "chords C\nkeys pattern 2 1\n",
         "line 7: a pattern needs its step (1/8 is an eighth) and steps"},
        {head + "chords C\nkeys hold\nkeys hold\n", "line 8: \"keys\" has a part in this section already"},
        {head + "chords C\nkeys strum\n", "line 7: a part is \"hold\", \"pattern\" or \"melody\""},
        {head + "keys hold\n", "line 6: a section starts with its chords"},
        {head + "chords C\nsection A\nchords C\n", "line 7: there is a section \"A\" already"},
        {head + "chords C\ninstrument more pad\n", "line 7: instruments come before the sections"},
        {"title = T\ninstrument keys organ\n", "line 2: unknown kind \"organ\""},
        {"title = T\ninstrument keys piano pan=2\n", "line 2: bad option \"pan=2\""},
        {"title = T\ninstrument keys piano\ninstrument keys bell\n", "line 3: the name \"keys\" is taken"},
        {"title = T\ntempo = 500\n", "line 2: tempo is a number from 30 to 200"},
        {"title = T\nmeter = 0\n", "line 2: the meter is a whole number of beats from 1 to 12"},
        {"title = T\nspeed = 3\n", "line 2: unknown attribute \"speed\""},
        {"title = T\nplay loud\n", "line 2: \"play loud\" is not understood"},
        {"title = T\nform = A B\nsection A\nchords C\n", "line 2: the form names no section \"B\""},
        {"title = T\nsection A\n", "line 2: section \"A\" has no chords"},
        {"title = T\nsection A\nchords C\n", "the score has no form"},
        {"form = A\nsection A\nchords C\n", "the score has no title"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so that a message left from the case before cannot satisfy
        // the comparison.
        QString error;
        EXPECT_FALSE(ParseScore(c.text, &error)) << c.text.toStdString();
        EXPECT_EQ(error.toStdString(), c.message) << c.text.toStdString();
    }
}

} // namespace
