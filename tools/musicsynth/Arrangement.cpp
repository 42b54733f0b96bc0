/*
 * Turns a score's form into timed notes, one list per instrument. Arrange walks the sections in
 * order and hands their parts to a Player, which first sets the state of the current part (section
 * beat, random key, target list, gain) and then runs the routine for the part's mode. Those
 * routines count in beats from the section's start, and seconds() converts to absolute time.
 * Pattern and melody notes get their small variations in add(), while held chords are written
 * directly and stay exactly on the grid.
 */
#include "Arrangement.h"

#include "Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTimingSpread = 0.006; // seconds either way
constexpr double kForceSpread = 0.05;

// Past the last span the last chord goes on, so the section needs at least one chord. The small
// tolerance gives a beat that rounding left a hair before a boundary to the next chord: with a
// span from 0 to 4, beat 3.9999999999 already takes the following one.
const ChordSpan& ChordAt(const Section& section, double beat)
{
    for (const ChordSpan& span : section.chords) {
        if (beat < span.start + span.beats - 1e-9)
            return span;
    }
    return section.chords.back();
}

// Downbeats a little stronger than the other beats, the beats stronger
// than what falls between them.
double MetricForce(double beat, int meter)
{
    // In a meter of 4, beat 4 gives 0 and full force, beat 5 gives 1 and 0.88, beat 5.5 gives 1.5
    // and 0.76.
    const double inBar = std::fmod(beat, meter);
    if (inBar < 1e-6)
        return 1.0;
    if (std::abs(inBar - std::round(inBar)) < 1e-6)
        return 0.88;
    return 0.76;
}

// Step indexes count from 1 and must not be lower; those beyond the voicing climb into the next
// octave. With three tones, index 5 becomes 4, so the second tone (4 % 3 = 1) sounds 12 higher (4
// / 3 = 1), before the step's own octave shift.
int ToneOfChord(const std::vector<int>& voicing, const Step& step)
{
    const int n = static_cast<int>(voicing.size());
    const int index = step.index - 1;
    return voicing[static_cast<size_t>(index % n)] + 12 * (index / n + step.octave);
}

class Player
{
public:
    Player(const Score& score, Performance& performance)
        : m_score(score), m_performance(performance), m_seed(TextKey(score.title))
    {
    }

    void play(const Section& section, const Part& part, double sectionBeat, int occurrence)
    {
        m_sectionBeat = sectionBeat;
        // The occurrence goes into the key so that a section heard again is varied differently,
        // and the instrument so that players do not drift in step.
        m_key = MixBits(MixBits(m_seed, static_cast<uint64_t>(occurrence)),
                        static_cast<uint64_t>(part.instrument));
        // The pointer stays good because Arrange sizes the outer vector before playing and never
        // resizes it afterwards.
        m_notes = &m_performance.notes[static_cast<size_t>(part.instrument)];
        m_instrument = &m_score.instruments[static_cast<size_t>(part.instrument)];
        m_gain = std::pow(10.0, part.levelDb / 20.0);
        switch (part.mode) {
        case Part::Hold:
            hold(section);
            break;
        case Part::Pattern:
            pattern(section, part);
            break;
        case Part::Melody:
            melody(part);
            break;
        }
    }

private:
    double seconds(double beat) const { return (m_sectionBeat + beat) * m_score.secondsPerBeat(); }

    void add(double beat, double beats, int pitch, double velocity, uint64_t variation, double timing)
    {
        PlayedNote note;
        // A note on beat 0 could be moved before the start of the piece, hence the floor at zero.
        note.start = std::max(0.0, seconds(beat) + timing * kTimingSpread * SignedUnit(variation));
        // The end is taken from the unshifted beat, so a note that starts early or late still
        // stops on the grid.
        note.length = std::max(0.02, seconds(beat + beats) - note.start);
        note.pitch = pitch;
        note.velocity = std::clamp(velocity * (1.0 + kForceSpread * SignedUnit(variation + 1)), 0.05, 1.0);
        note.gain = m_gain;
        m_notes->push_back(note);
    }

    // A tone both chords share goes on sounding instead of starting again.
    void hold(const Section& section)
    {
        // Notes are remembered by their index, not by pointer, since push_back may move the list's
        // storage.
        std::vector<std::pair<int, size_t>> sounding; // pitch, note
        for (const ChordSpan& span : section.chords) {
            std::vector<std::pair<int, size_t>> next;
            for (int pitch : VoiceChord(span.chord, m_instrument->voicing, m_instrument->low)) {
                const auto going = std::find_if(sounding.begin(), sounding.end(),
                                                [pitch](const auto& s) { return s.first == pitch; });
                if (going != sounding.end()) {
                    PlayedNote& note = (*m_notes)[going->second];
                    // The length is measured again from the note's first start, so it spans all
                    // the chords that share the tone. From C (60, 64, 67) to Am (60, 64, 69), 60
                    // and 64 are lengthened, 67 ends and 69 begins.
                    note.length = seconds(span.start + span.beats) - note.start;
                    next.push_back(*going);
                } else {
                    const double start = seconds(span.start);
                    m_notes->push_back({start, seconds(span.start + span.beats) - start, pitch, 0.8, m_gain});
                    next.emplace_back(pitch, m_notes->size() - 1);
                }
            }
            sounding = std::move(next);
        }
    }

    void pattern(const Section& section, const Part& part)
    {
        const double sectionBeats = section.bars * m_score.meter;
        const size_t count = part.steps.size();
        // A last step that only partly fits still counts: 8 beats in steps of 3 make 3 steps. The
        // tolerance keeps a rounding error in the quotient from adding an extra one. The part
        // needs at least one step for the modulo below.
        const auto steps = static_cast<size_t>(std::ceil(sectionBeats / part.stepBeats - 1e-9));
        for (size_t i = 0; i < steps; ++i) {
            const Step& step = part.steps[i % count];
            if (step.type != Step::Tone && step.type != Step::Hit)
                continue;
            const double beat = static_cast<double>(i) * part.stepBeats;
            // Holds are counted through the pattern's repeat, so one at its beginning lengthens a
            // note from the end of the previous round, but never past the section.
            size_t held = 1;
            while (i + held < steps && part.steps[(i + held) % count].type == Step::Hold)
                ++held;
            // In the example of 8 beats, the third step starts at beat 6 and is cut from 3 beats
            // to 2.
            const double beats = std::min(static_cast<double>(held) * part.stepBeats, sectionBeats - beat);
            const double force = MetricForce(beat, m_score.meter);
            // Doubling leaves the lowest bit clear, so add() can use variation and variation + 1
            // as separate draws for timing and force.
            const uint64_t variation = MixBits(m_key, i) * 2;
            if (step.type == Step::Hit) {
                add(beat, beats, 0, force * step.accent, variation, 1);
            } else {
                // The chord is looked up where the note starts; a held note keeps its pitch when
                // the chord changes under it.
                const auto voicing =
                    VoiceChord(ChordAt(section, beat).chord, m_instrument->voicing, m_instrument->low);
                add(beat, beats, ToneOfChord(voicing, step), force, variation, 1);
            }
        }
    }

    void melody(const Part& part)
    {
        double beat = 0;
        constexpr size_t kNone = SIZE_MAX;
        size_t last = kNone; // the note a hold lengthens
        uint64_t index = 0;
        for (const MelodyNote& note : part.notes) {
            if (note.type == MelodyNote::Note) {
                // Melodies vary less than patterns: force moves only between 0.926 and 0.95 before
                // the random part, and the timing shift is halved.
                add(beat, note.beats, note.pitch, 0.85 + 0.1 * MetricForce(beat, m_score.meter),
                    MixBits(m_key, ++index) * 2, 0.5);
                last = m_notes->size() - 1;
            } else if (note.type == MelodyNote::Hold && last != kNone) {
                // Several holds in a row each move the end further, since last still names the
                // same note.
                PlayedNote& held = (*m_notes)[last];
                held.length = seconds(beat + note.beats) - held.start;
            } else {
                // A rest ends the note, so a hold after it, or one at the very beginning, is only
                // silence.
                last = kNone;
            }
            beat += note.beats;
        }
    }

    const Score& m_score;
    Performance& m_performance;
    uint64_t m_seed;
    uint64_t m_key = 0;
    double m_sectionBeat = 0;
    double m_gain = 1;
    std::vector<PlayedNote>* m_notes = nullptr;
    const Instrument* m_instrument = nullptr;
};

} // namespace

Performance Arrange(const Score& score)
{
    Performance performance;
    performance.notes.resize(score.instruments.size());
    Player player(score, performance);
    double beat = 0;
    int occurrence = 0;
    for (int index : score.form) {
        const Section& section = score.sections[static_cast<size_t>(index)];
        // All parts of a section start on the same beat; only the section as a whole moves the
        // beat on.
        for (const Part& part : section.parts)
            player.play(section, part, beat, occurrence);
        beat += section.bars * score.meter;
        ++occurrence;
    }
    performance.seconds = beat * score.secondsPerBeat();
    // Parts that share an instrument are appended one after the other, and shifted timing can swap
    // neighbours. Equal starts keep their order, which matters because RenderPiece seeds a note by
    // its place in this list.
    for (auto& notes : performance.notes)
        std::stable_sort(notes.begin(), notes.end(),
                         [](const PlayedNote& a, const PlayedNote& b) { return a.start < b.start; });
    return performance;
}
