#pragma once

#include "Pitch.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The sounds the synthesiser knows: sustained voices that hold a note as
// long as it lasts, struck voices whose partials die away by themselves,
// and two unpitched ones for a soft pulse.
enum class Kind
{
    Pad,
    Strings,
    Flute,
    Bass,
    Piano,
    Marimba,
    Kalimba,
    Bell,
    Drum,
    Shaker
};

std::optional<Kind> ParseKind(const QByteArray& name);
bool IsPitched(Kind kind);

struct Instrument
{
    QByteArray name;
    Kind kind = Kind::Pad;
    double levelDb = -12; // before the piece is brought to its loudness
    double pan = 0;       // -1 left to 1 right
    int low = 57;         // the lowest pitch its chords are laid out from
    Voicing voicing = Voicing::Close;
    double reverb = 0.3; // share sent to the room
    double chorus = 0;   // share of the chorused copy
    double release = -1; // seconds; below 0 the kind's own
    int line = 0;
};

// One step of a pattern: a tone of the chord that sounds (1 is the lowest
// of the part's voicing; numbers past the chord's size go on an octave up),
// a hit of an unpitched voice, a rest, or more time for the step before.
struct Step
{
    enum Type
    {
        Tone,
        Hit,
        Rest,
        Hold
    };
    Type type = Rest;
    int index = 0;     // Tone: 1-based
    int octave = 0;    // Tone: "+" and "-" after the number
    double accent = 1; // Hit: "x" 1, "o" softer
};

// One note of a written melody, or a rest, or more time for the note before.
struct MelodyNote
{
    enum Type
    {
        Note,
        Rest,
        Hold
    };
    Type type = Rest;
    int pitch = 0;
    double beats = 0;
};

// What one instrument does in a section: hold each chord, walk through its
// tones in a repeating pattern, or play written notes.
struct Part
{
    enum Mode
    {
        Hold,
        Pattern,
        Melody
    };
    int instrument = 0;
    Mode mode = Hold;
    double stepBeats = 1; // Pattern
    std::vector<Step> steps;
    std::vector<MelodyNote> notes;
    double levelDb = 0; // added to the instrument's level
    int line = 0;
};

struct ChordSpan
{
    Chord chord;
    QByteArray symbol;
    double start = 0; // beats from the start of the section
    double beats = 0;
};

struct Section
{
    QByteArray name;
    int bars = 0;
    std::vector<ChordSpan> chords;
    std::vector<Part> parts;
    int line = 0;
};

// A piece as its score file writes it. The file is plain text; "#" at the
// start of a line or a word starts a comment, and an indented line
// continues the line above it.
//
//   title = Morning Stretch        attributes: title, key (for the reader),
//   tempo = 66                     tempo (beats a minute), meter (beats a bar),
//   form = intro A A B A outro     form (the sections in playing order),
//                                  fade-in, tail (seconds after the last bar),
//                                  room (size of the reverb, 0 to 1)
//   instrument NAME KIND [level=DB] [pan=P] [low=NOTE] [voicing=close|root]
//                        [reverb=SHARE] [chorus=SHARE] [release=SECONDS]
//   section NAME
//   chords Dmaj7 | Bm7 | Gmaj7 | Asus4 A     a bar between bar lines; chords in a bar
//                                            share it evenly unless written "A7:1"
//   NAME hold                                the chords, held
//   NAME pattern 1/8 1 2 3 4+ - _ ...        chord tones, one each eighth, repeated
//                                            ("+" an octave up, "-" a rest, "_" held on;
//                                            "x" and "o" are hits of a drum or shaker)
//   NAME melody F#5:2 E5:1 D5:1 | r:4 | ...  notes, rests ("r") and holds ("_") with
//                                            their beats; bar lines are checked
//
// Parts take "level=DB" anywhere after their mode. A beat is a quarter note.
struct Score
{
    QByteArray title;
    QByteArray key;
    double tempo = 60;
    int meter = 4;
    double fadeIn = 2;
    double tail = 6;
    double room = 0.8;
    std::vector<Instrument> instruments;
    std::vector<Section> sections;
    std::vector<int> form; // section indexes

    double secondsPerBeat() const { return 60.0 / tempo; }
};

// Reads a score; on failure returns nothing and sets error to a message
// naming the line.
std::optional<Score> ParseScore(const QByteArray& text, QString* error);
