/*
 * Reads the text of a score into a Score and stops at the first error. LogicalLines cuts the text
 * into whole statements, and Parser::parse hands each to a handler chosen by its first word and by
 * whether a section is open. The order of the text matters: attributes and instruments stand
 * before the first section, so the meter is settled when chords are laid into bars, and a
 * section's chords come before its parts. The form is kept as names and turned into section
 * indexes at the end, so it can name sections written further down.
 */
#include "Score.h"

#include <QList>

#include <cmath>
#include <utility>

namespace {

// The number is that of the first physical line, counted from 1; an error in a continuation line
// is reported there too.
struct Line
{
    QByteArray text;
    int number = 0;
};

// The lines that say something, comments removed, with indented lines
// joined to the line above them.
std::vector<Line> LogicalLines(const QByteArray& text)
{
    std::vector<Line> lines;
    int number = 0;
    for (QByteArray raw : text.split('\n')) {
        ++number;
        // "#" also sharpens a note, so a comment starts a line or a word.
        for (qsizetype hash = raw.indexOf('#'); hash >= 0; hash = raw.indexOf('#', hash + 1)) {
            // In "F#5 # high" the first "#" follows a letter and stays, while the second follows a
            // space and cuts the rest.
            if (hash == 0 || raw[hash - 1] == ' ' || raw[hash - 1] == '\t') {
                raw.truncate(hash);
                break;
            }
        }
        raw.replace('\r', "");
        // Has to be read before the trimming below, which removes the indent.
        const bool indented = !raw.isEmpty() && (raw[0] == ' ' || raw[0] == '\t');
        const QByteArray trimmed = raw.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Blank and comment lines were skipped above, so they do not break a continuation. An
        // indented line with nothing before it stands as a line of its own.
        if (indented && !lines.empty())
            lines.back().text += ' ' + trimmed;
        else
            lines.push_back({trimmed, number});
    }
    return lines;
}

// Runs of white space count as one, so no empty words appear between others. Blank text gives a
// list of one empty word, not an empty list, so the first word can be read without a check.
QList<QByteArray> Words(const QByteArray& text)
{
    return text.simplified().split(' ');
}

// Takes a decimal or a fraction: "1/8" gives 0.125 and "-3/4" gives -0.75. The denominator must be
// positive, and infinities and NaN are refused. The value may be overwritten even on failure, so
// callers test the result before using it.
bool ParseNumber(const QByteArray& text, double* value)
{
    bool ok = false;
    const qsizetype slash = text.indexOf('/');
    if (slash > 0) {
        bool denominatorOk = false;
        const double numerator = text.left(slash).toDouble(&ok);
        const double denominator = text.mid(slash + 1).toDouble(&denominatorOk);
        if (!ok || !denominatorOk || denominator <= 0)
            return false;
        *value = numerator / denominator;
        return std::isfinite(*value);
    }
    *value = text.toDouble(&ok);
    return ok && std::isfinite(*value);
}

// Holds the state of a single parse. The handlers fill m_score as they go and may leave it half
// done when they fail, which does no harm because parse then returns nothing. A successful parse
// moves the score out, so a Parser serves one text.
class Parser
{
public:
    std::optional<Score> parse(const QByteArray& text, QString* error);

private:
    // The result is false in every case, so a handler can record the message and leave in one
    // return statement, or write "condition || fail(...)".
    bool fail(int line, const QString& message)
    {
        m_error = QStringLiteral("line %1: %2").arg(line).arg(message);
        return false;
    }
    bool attribute(const Line& line, const QByteArray& key, const QByteArray& value);
    bool instrument(const Line& line);
    bool startSection(const Line& line, const QList<QByteArray>& words);
    bool chords(const Line& line, Section& section);
    bool part(const Line& line, Section& section);
    bool pattern(const Line& line, const QList<QByteArray>& words, Part& part);
    bool melody(const Line& line, const QList<QByteArray>& words, const Section& section, Part& part);
    int findInstrument(const QByteArray& name) const;

    Score m_score;
    // The section names as written, with their line kept for the message if one of them turns out
    // not to exist.
    QList<QByteArray> m_form;
    int m_formLine = 0;
    QString m_error;
};

// Returns an index rather than a pointer, because Part stores it and the list may move in memory
// as instruments are added. The names are unique, so the first match is the only one.
int Parser::findInstrument(const QByteArray& name) const
{
    for (size_t i = 0; i < m_score.instruments.size(); ++i) {
        if (m_score.instruments[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Sets one field of the score. An attribute given twice keeps the later value.
bool Parser::attribute(const Line& line, const QByteArray& key, const QByteArray& value)
{
    struct Range
    {
        const char* key;
        double* field;
        double low, high;
    };
    // Both bounds are allowed values. The lower bound of the tempo also keeps secondsPerBeat from
    // dividing by zero.
    const Range ranges[] = {{"tempo", &m_score.tempo, 30, 200},
                            {"fade-in", &m_score.fadeIn, 0, 30},
                            {"tail", &m_score.tail, 0.5, 30},
                            {"room", &m_score.room, 0, 0.98}};
    if (key == "title") {
        m_score.title = value;
        return !value.isEmpty() || fail(line.number, QStringLiteral("the title is empty"));
    }
    if (key == "key") {
        m_score.key = value;
        return true;
    }
    if (key == "form") {
        m_form = Words(value);
        m_formLine = line.number;
        return true;
    }
    if (key == "meter") {
        bool ok = false;
        m_score.meter = value.toInt(&ok);
        return (ok && m_score.meter >= 1 && m_score.meter <= 12) ||
               fail(line.number, QStringLiteral("the meter is a whole number of beats from 1 to 12"));
    }
    for (const Range& range : ranges) {
        if (key == range.key) {
            double number = 0;
            if (!ParseNumber(value, &number) || number < range.low || number > range.high)
                return fail(line.number, QStringLiteral("%1 is a number from %2 to %3")
                                             .arg(QString::fromLatin1(key))
                                             .arg(range.low)
                                             .arg(range.high));
            *range.field = number;
            return true;
        }
    }
    return fail(line.number, QStringLiteral("unknown attribute \"%1\"").arg(QString::fromUtf8(key)));
}

// Builds the instrument in a local and adds it only once every option has passed. Options may come
// in any order, and a repeated one takes the last value.
bool Parser::instrument(const Line& line)
{
    const QList<QByteArray> words = Words(line.text);
    if (words.size() < 3)
        return fail(line.number, QStringLiteral("an instrument needs a name and a kind"));
    Instrument instrument;
    instrument.name = words[1];
    instrument.line = line.number;
    // Within a section a line starting with "chords" is read as the chord line, so an instrument
    // of that name could never be given a part.
    if (findInstrument(instrument.name) >= 0 || instrument.name == "chords")
        return fail(line.number, QStringLiteral("the name \"%1\" is taken").arg(QString::fromUtf8(words[1])));
    const auto kind = ParseKind(words[2]);
    if (!kind)
        return fail(line.number, QStringLiteral("unknown kind \"%1\"").arg(QString::fromUtf8(words[2])));
    instrument.kind = *kind;
    // Only the default for the kind; a voicing option further on replaces it.
    instrument.voicing = *kind == Kind::Bass ? Voicing::Root : Voicing::Close;
    for (qsizetype i = 3; i < words.size(); ++i) {
        const qsizetype equals = words[i].indexOf('=');
        const QByteArray key = words[i].left(equals);
        const QByteArray value = words[i].mid(equals + 1);
        double number = 0;
        const bool isNumber = ParseNumber(value, &number);
        if (equals < 0) {
            return fail(line.number,
                        QStringLiteral("\"%1\" is not an option").arg(QString::fromUtf8(words[i])));
        } else if (key == "level" && isNumber && number <= 0 && number >= -60) {
            instrument.levelDb = number;
        } else if (key == "pan" && isNumber && std::abs(number) <= 1) {
            instrument.pan = number;
        } else if (key == "reverb" && isNumber && number >= 0 && number <= 1) {
            instrument.reverb = number;
        } else if (key == "chorus" && isNumber && number >= 0 && number <= 1) {
            instrument.chorus = number;
        } else if (key == "release" && isNumber && number >= 0.005 && number <= 10) {
            // Only positive times get this far, so the default of -1 keeps its meaning of the
            // kind's own release.
            instrument.release = number;
        } else if (key == "low" && ParseNoteName(value) && *ParseNoteName(value) >= 24 &&
                   *ParseNoteName(value) <= 96) {
            // The limits 24 and 96 are C1 and C7, both allowed.
            instrument.low = *ParseNoteName(value);
        } else if (key == "voicing" && (value == "close" || value == "root")) {
            instrument.voicing = value == "root" ? Voicing::Root : Voicing::Close;
        } else {
            return fail(line.number, QStringLiteral("bad option \"%1\"").arg(QString::fromUtf8(words[i])));
        }
    }
    m_score.instruments.push_back(instrument);
    return true;
}

// Names must be unique because the form refers to sections by name.
bool Parser::startSection(const Line& line, const QList<QByteArray>& words)
{
    if (words.size() != 2)
        return fail(line.number, QStringLiteral("a section has a one-word name"));
    for (const Section& other : m_score.sections) {
        if (other.name == words[1])
            return fail(line.number,
                        QStringLiteral("there is a section \"%1\" already").arg(QString::fromUtf8(words[1])));
    }
    m_score.sections.push_back({words[1], 0, {}, {}, line.number});
    return true;
}

// Lays the chords out bar by bar, counting section.bars up as it goes. The melody check and the
// starts of the spans rely on that count and on the meter read earlier.
bool Parser::chords(const Line& line, Section& section)
{
    if (!section.chords.empty())
        return fail(line.number, QStringLiteral("the section has its chords already"));
    // Skips the word "chords" itself. A bar line after the last chord leaves an empty bar, which
    // is refused.
    const QList<QByteArray> bars = line.text.mid(6).split('|');
    const double meter = m_score.meter;
    for (const QByteArray& bar : bars) {
        const QList<QByteArray> words = bar.simplified().split(' ');
        if (bar.simplified().isEmpty())
            return fail(line.number, QStringLiteral("bar %1 has no chord").arg(section.bars + 1));
        // Worked out from the bar number each time, so rounding in one bar's lengths does not
        // carry over to the next.
        const double barStart = section.bars * meter;
        double written = 0;
        int unwritten = 0;
        std::vector<ChordSpan> spans;
        for (const QByteArray& word : words) {
            const qsizetype colon = word.indexOf(':');
            ChordSpan span;
            span.symbol = colon < 0 ? word : word.left(colon);
            const auto chord = ParseChord(span.symbol);
            if (!chord)
                return fail(line.number,
                            QStringLiteral("unknown chord \"%1\"").arg(QString::fromUtf8(span.symbol)));
            span.chord = *chord;
            if (colon >= 0) {
                if (!ParseNumber(word.mid(colon + 1), &span.beats) || span.beats <= 0)
                    return fail(line.number,
                                QStringLiteral("bad length in \"%1\"").arg(QString::fromUtf8(word)));
                written += span.beats;
            } else {
                ++unwritten;
            }
            spans.push_back(span);
        }
        // The written lengths must fill the bar exactly, or leave time for the chords without one.
        // With a meter of 4, "A7:1 D" leaves 3 beats for D; "A7:1" alone falls short, and "A7:4 D"
        // leaves D nothing. The small tolerance allows for lengths such as 4/3, whose sum may not
        // be exact.
        const double left = meter - written;
        if (left < -1e-9 || (unwritten == 0 && left > 1e-9) || (unwritten > 0 && left < 1e-9))
            return fail(line.number,
                        QStringLiteral("the chords of bar %1 do not fill it").arg(section.bars + 1));
        double at = barStart;
        for (ChordSpan& span : spans) {
            // Zero marks a chord without a length, as a written 0 was refused above. "Asus4 A" in
            // a bar of 4 gives each chord 2 beats.
            if (span.beats == 0)
                span.beats = left / unwritten;
            span.start = at;
            at += span.beats;
            section.chords.push_back(span);
        }
        ++section.bars;
    }
    return true;
}

// Reads the step length and the steps into the part. The part's instrument must be set already,
// since its kind decides which steps are allowed.
bool Parser::pattern(const Line& line, const QList<QByteArray>& words, Part& part)
{
    if (words.size() < 4 || !ParseNumber(words[2], &part.stepBeats) || part.stepBeats <= 0 ||
        part.stepBeats > 1)
        return fail(line.number, QStringLiteral("a pattern needs its step (1/8 is an eighth) and steps"));
    // The file gives the step as a share of a whole note, and the score counts in quarter notes:
    // 1/8 becomes 0.5 beats, and the longest step, 1, becomes 4.
    part.stepBeats *= 4;
    const bool pitched = IsPitched(m_score.instruments[static_cast<size_t>(part.instrument)].kind);
    for (qsizetype i = 3; i < words.size(); ++i) {
        const QByteArray& word = words[i];
        Step step;
        if (word == "-") {
            step.type = Step::Rest;
        } else if (word == "_") {
            step.type = Step::Hold;
        } else if (!pitched && (word == "x" || word == "o")) {
            step.type = Step::Hit;
            step.accent = word == "x" ? 1.0 : 0.55;
        } else {
            // A tone is digits and then any mix of "+" and "-": "4+" is tone 4 an octave up, "2--"
            // is tone 2 two octaves down.
            qsizetype digits = 0;
            while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9')
                ++digits;
            const QByteArray shifts = word.mid(digits);
            // The counts match only if nothing but "+" and "-" follows the digits. A number too
            // large for an int converts to 0 and so fails the test for less than 1.
            if (!pitched || digits == 0 || word.left(digits).toInt() < 1 ||
                shifts.count('+') + shifts.count('-') != shifts.size())
                return fail(line.number, QStringLiteral("bad step \"%1\"").arg(QString::fromUtf8(word)));
            step.type = Step::Tone;
            step.index = word.left(digits).toInt();
            step.octave = static_cast<int>(shifts.count('+') - shifts.count('-'));
        }
        part.steps.push_back(step);
    }
    return true;
}

// Reads written notes and adds up their beats to check them against the bars. The section's chords
// must have been read, as they give its length.
bool Parser::melody(const Line& line, const QList<QByteArray>& words, const Section& section, Part& part)
{
    if (!IsPitched(m_score.instruments[static_cast<size_t>(part.instrument)].kind))
        return fail(line.number, QStringLiteral("an unpitched instrument plays no melody"));
    double at = 0;
    for (qsizetype i = 2; i < words.size(); ++i) {
        const QByteArray& word = words[i];
        if (word == "|") {
            // A bar line adds nothing to the part; it only has to fall on a whole number of bars.
            // With a meter of 4, F#5:2 E5:1 D5:1 comes to 4 beats and passes, while 3 beats give
            // 0.75 and fail. Bar lines may be left out, so 8 beats between two of them pass too.
            const double bar = at / m_score.meter;
            if (std::abs(bar - std::round(bar)) > 1e-6)
                return fail(line.number,
                            QStringLiteral("a bar line after %1 beats is not at the end of a bar").arg(at));
            continue;
        }
        const qsizetype colon = word.indexOf(':');
        MelodyNote note;
        if (colon < 0 || !ParseNumber(word.mid(colon + 1), &note.beats) || note.beats <= 0)
            return fail(
                line.number,
                QStringLiteral("\"%1\" is not a note and its beats, as D5:2").arg(QString::fromUtf8(word)));
        const QByteArray name = word.left(colon);
        if (name == "r") {
            note.type = MelodyNote::Rest;
        } else if (name == "_") {
            note.type = MelodyNote::Hold;
        } else if (const auto pitch = ParseNoteName(name)) {
            note.type = MelodyNote::Note;
            note.pitch = *pitch;
        } else {
            return fail(line.number, QStringLiteral("unknown note \"%1\"").arg(QString::fromUtf8(name)));
        }
        at += note.beats;
        part.notes.push_back(note);
    }
    // A melody may end before its section does, but not after it. The margin absorbs rounding in
    // the sum of fractional beats.
    if (at > section.bars * m_score.meter + 1e-6)
        return fail(line.number, QStringLiteral("the melody is longer than its section"));
    return true;
}

bool Parser::part(const Line& line, Section& section)
{
    // A copy that can be changed: the level options are taken out of it, so the mode handlers see
    // only their own words.
    QList<QByteArray> words = Words(line.text);
    Part part;
    part.line = line.number;
    part.instrument = findInstrument(words[0]);
    if (part.instrument < 0)
        return fail(line.number, QStringLiteral("no instrument \"%1\"").arg(QString::fromUtf8(words[0])));
    // Also makes sure that section.bars is final before melody compares against it.
    if (section.chords.empty())
        return fail(line.number, QStringLiteral("a section starts with its chords"));
    for (const Part& other : section.parts) {
        if (other.instrument == part.instrument)
            return fail(
                line.number,
                QStringLiteral("\"%1\" has a part in this section already").arg(QString::fromUtf8(words[0])));
    }
    // The part's options may stand anywhere after its mode.
    for (qsizetype i = 2; i < words.size();) {
        if (!words[i].startsWith("level=")) {
            ++i;
            continue;
        }
        double level = 0;
        if (!ParseNumber(words[i].mid(6), &level) || level > 12 || level < -40)
            return fail(line.number, QStringLiteral("bad option \"%1\"").arg(QString::fromUtf8(words[i])));
        part.levelDb = level;
        // The next word moves into this place, so the index stays where it is.
        words.removeAt(i);
    }
    // For a line with only a name, value gives an empty word instead of reading past the end, and
    // the last branch reports it.
    const QByteArray mode = words.value(1);
    if (mode == "hold") {
        part.mode = Part::Hold;
        if (words.size() != 2)
            return fail(line.number, QStringLiteral("hold takes nothing more"));
    } else if (mode == "pattern") {
        part.mode = Part::Pattern;
        if (!pattern(line, words, part))
            return false;
    } else if (mode == "melody") {
        part.mode = Part::Melody;
        if (!melody(line, words, section, part))
            return false;
    } else {
        return fail(line.number, QStringLiteral("a part is \"hold\", \"pattern\" or \"melody\""));
    }
    // A pattern suits both sorts of instrument and melody makes this check itself, so only hold is
    // left to test here.
    if (part.mode == Part::Hold && !IsPitched(m_score.instruments[static_cast<size_t>(part.instrument)].kind))
        return fail(line.number, QStringLiteral("an unpitched instrument holds no chords"));
    section.parts.push_back(part);
    return true;
}

// Goes through the lines once, then checks what only the complete score can show. The error is
// written only on failure.
std::optional<Score> Parser::parse(const QByteArray& text, QString* error)
{
    Section* section = nullptr;
    bool ok = true;
    for (const Line& line : LogicalLines(text)) {
        const QList<QByteArray> words = Words(line.text);
        const qsizetype equals = line.text.indexOf('=');
        const QByteArray key = line.text.left(equals).trimmed();
        // The order of these tests decides the meaning: once a section is open, a line with any
        // other first word is taken as a part, even if it looks like an attribute.
        if (words[0] == "instrument") {
            ok = section ? fail(line.number, QStringLiteral("instruments come before the sections"))
                         : instrument(line);
        } else if (words[0] == "section") {
            ok = startSection(line, words);
            // Adding a section can move the others in memory, so the pointer is fetched again
            // after each one and is good only until the next is added.
            section = ok ? &m_score.sections.back() : nullptr;
        } else if (section && words[0] == "chords") {
            ok = chords(line, *section);
        } else if (section) {
            ok = part(line, *section);
        } else if (equals > 0 && !key.contains(' ')) {
            ok = attribute(line, key, line.text.mid(equals + 1).trimmed());
        } else {
            ok = fail(line.number,
                      QStringLiteral("\"%1\" is not understood").arg(QString::fromUtf8(line.text)));
        }
        if (!ok) {
            *error = m_error;
            return std::nullopt;
        }
    }
    // For checks on the whole score: sets the message as it stands, without the line that fail
    // puts in front.
    const auto failed = [&](const QString& message) {
        *error = message;
        return std::nullopt;
    };
    if (m_score.title.isEmpty())
        return failed(QStringLiteral("the score has no title"));
    // A section needs chords because its length in bars comes from them. Parts are not required.
    for (const Section& s : m_score.sections) {
        if (s.chords.empty())
            return failed(QStringLiteral("line %1: section \"%2\" has no chords")
                              .arg(s.line)
                              .arg(QString::fromUtf8(s.name)));
    }
    if (m_form.isEmpty())
        return failed(QStringLiteral("the score has no form"));
    // Each entry becomes an index into the sections. A section may appear several times, and one
    // that the form leaves out is no error.
    for (const QByteArray& name : m_form) {
        int found = -1;
        for (size_t i = 0; i < m_score.sections.size(); ++i) {
            if (m_score.sections[i].name == name)
                found = static_cast<int>(i);
        }
        if (found < 0)
            return failed(QStringLiteral("line %1: the form names no section \"%2\"")
                              .arg(m_formLine)
                              .arg(QString::fromUtf8(name)));
        m_score.form.push_back(found);
    }
    // The score is a member, so without the move it would be copied.
    return std::move(m_score);
}

} // namespace

// The match is exact, including case. A new Kind needs an entry here before a score can name it.
std::optional<Kind> ParseKind(const QByteArray& name)
{
    static const std::pair<const char*, Kind> kKinds[] = {
        {"pad", Kind::Pad},     {"strings", Kind::Strings}, {"flute", Kind::Flute},     {"bass", Kind::Bass},
        {"piano", Kind::Piano}, {"marimba", Kind::Marimba}, {"kalimba", Kind::Kalimba}, {"bell", Kind::Bell},
        {"drum", Kind::Drum},   {"shaker", Kind::Shaker}};
    for (const auto& [text, kind] : kKinds) {
        if (name == text)
            return kind;
    }
    return std::nullopt;
}

// Lists the unpitched kinds, so a new Kind counts as pitched unless it is added here. The parser
// uses this to choose between tones and hits in a pattern, and to refuse held chords and melodies.
bool IsPitched(Kind kind)
{
    return kind != Kind::Drum && kind != Kind::Shaker;
}

// Uses a new Parser for each call, so nothing carries over from one text to the next. The error
// pointer must not be null, as a failure writes through it without a check.
std::optional<Score> ParseScore(const QByteArray& text, QString* error)
{
    Parser parser;
    return parser.parse(text, error);
}
