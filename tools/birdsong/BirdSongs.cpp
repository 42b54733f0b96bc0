/*
 * Composes bird songs as lists of timed syllables, without making any sound itself. ComposeSong
 * looks up the species' composer in a table, hands it a fresh Score and returns the syllables it
 * leaves there. A composer works forward along the Score's time cursor, placing notes and rests
 * and then adjusting the note just placed. All chance comes from the Score's one random source, so
 * adding, dropping or moving a draw changes everything drawn after it for the same seed.
 */
#include "BirdSongs.h"

#include "Random.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Lays syllables one after another along the song's time line.
struct Score
{
    explicit Score(uint64_t seed) : random(seed) {}

    // Places a syllable at the cursor and moves the cursor to its end, so gaps come only from
    // rest(). The pitch values are points in Hz, evenly spread over the length. The returned
    // reference points into the vector and may dangle after the next add(), so callers finish
    // adjusting one note before placing another.
    Syllable& add(double length, std::vector<double> pitch, double level = 1.0)
    {
        Syllable s;
        s.start = time;
        s.length = length;
        s.pitch = std::move(pitch);
        s.level = level;
        // Edges in proportion to short notes, never clicks.
        s.attack = std::min(0.012, length * 0.25);
        // Both edges together take at most 60 % of the length, which leaves a steady middle. A
        // note of 0.03 s gets an attack of 0.0075 s and a release of 0.0105 s; the fixed caps take
        // over from about 0.05 s.
        s.release = std::min(0.02, length * 0.35);
        syllables.push_back(s);
        time += length;
        return syllables.back();
    }
    void rest(double seconds) { time += seconds; }
    double pick(double low, double high) { return random.uniform(low, high); }
    int count(int low, int high) { return random.integer(low, high); }

    Random random;
    double time = 0;
    std::vector<Syllable> syllables;
};

// Twelve steps double the frequency and negative steps lower it: 1500 Hz raised by 9 steps is
// about 2523 Hz.
double semitones(double frequency, double steps)
{
    return frequency * std::pow(2.0, steps / 12.0);
}

// Keeps a syllable, warble included, within a species' voice.
void keepWithin(Syllable& s, double low, double high)
{
    // Capping the depth at a quarter of the range keeps the lower bound below the upper one, as
    // std::clamp requires. For 2400 to 8000 Hz the cap is 1400, and a depth of 500 holds the pitch
    // points within 2900 to 7500.
    s.trillDepth = std::min(s.trillDepth, (high - low) / 4);
    for (double& f : s.pitch)
        f = std::clamp(f, low + s.trillDepth, high - s.trillDepth);
}

// Low, mellow fluting phrases that slide between notes, each closed by a
// quiet, high twitter, with unhurried pauses between them.
void blackbird(Score& s)
{
    for (int phrase = 0; phrase < 3; ++phrase) {
        const double base = s.pick(1500, 1900);
        const int notes = s.count(4, 6);
        for (int i = 0; i < notes; ++i) {
            const double f = semitones(base, s.pick(-3, 9));
            const double length = s.pick(0.11, 0.26);
            const double level = s.pick(0.7, 1.0);
            Syllable* n = nullptr;
            // Both ends of count() are included, so the four shapes are equally likely and a 3
            // falls to default.
            switch (s.count(0, 3)) {
            case 0:
                n = &s.add(length, {f, semitones(f, 3)}, level);
                break;
            case 1:
                n = &s.add(length, {semitones(f, 4), f}, level);
                break;
            case 2:
                n = &s.add(length, {f, semitones(f, 5), semitones(f, 2)}, level);
                break;
            default:
                n = &s.add(length, {f, f}, level);
                n->trillRate = s.pick(6, 9);
                // The warble scales with the note, so it sounds equally wide at any pitch: 30 Hz
                // either way at 2000 Hz.
                n->trillDepth = f * 0.015;
                break;
            }
            n->overtone = 0.3;
            // Replaces the short edges set by add() with softer ones. Together they last 0.075 s,
            // which still fits the shortest note of 0.11 s.
            n->attack = 0.025;
            n->release = 0.05;
            s.rest(s.pick(0.03, 0.08));
        }
        s.rest(0.05);
        const int twitter = s.count(3, 6);
        for (int i = 0; i < twitter; ++i) {
            const double high = s.pick(5000, 7000);
            s.add(s.pick(0.03, 0.055), {high, s.pick(3600, 4800)}, s.pick(0.22, 0.35)).overtone = 0.05;
            s.rest(s.pick(0.015, 0.035));
        }
        // Long pauses go only between phrases. One after the last would merely move the cursor,
        // which is not part of the result.
        if (phrase < 2)
            s.rest(s.pick(1.6, 2.3));
    }
}

// Thin, high, liquid warbles: quick notes leaping up and down, short
// trills among them, in phrases that each begin on a high note.
void robin(Score& s)
{
    for (int phrase = 0; phrase < 4; ++phrase) {
        const double centre = s.pick(3600, 5200);
        s.add(s.pick(0.1, 0.16), {s.pick(6500, 7400), s.pick(6200, 7000)}, 0.6).overtone = 0.04;
        s.rest(s.pick(0.04, 0.08));
        const int notes = s.count(8, 12);
        for (int i = 0; i < notes; ++i) {
            const double f = semitones(centre, s.pick(-7, 8));
            const double level = s.pick(0.5, 1.0);
            switch (s.count(0, 3)) {
            case 0:
                s.add(s.pick(0.04, 0.09), {f, semitones(f, s.pick(-9, 9))}, level);
                break;
            case 1: {
                Syllable& n = s.add(s.pick(0.08, 0.14), {f, semitones(f, -2)}, level);
                n.trillRate = s.pick(30, 45);
                n.trillDepth = s.pick(250, 500);
                // Lets the loudness sink to 60 % once in every warble.
                n.flutter = 0.4;
                break;
            }
            case 2:
                s.add(s.pick(0.06, 0.11), {semitones(f, -4), semitones(f, 5), f}, level);
                break;
            default:
                s.add(s.pick(0.05, 0.1), {semitones(f, 3), semitones(f, 2.5)}, level * 0.8);
                break;
            }
            s.syllables.back().overtone = 0.06;
            // The leaps can leave the voice: a centre of 3600 Hz taken down 7 semitones and then 9
            // more lands near 1430 Hz. This has to follow the switch, because it limits the trill
            // depth set there as well.
            keepWithin(s.syllables.back(), 2400, 8000);
            s.rest(s.pick(0.015, 0.05));
        }
        if (phrase < 3)
            s.rest(s.pick(0.9, 1.5));
    }
}

// A cheerful, descending run of notes, getting quicker and lower in steps,
// ending in a flourish; a few songs with pauses between.
void chaffinch(Score& s)
{
    for (int song = 0; song < 3; ++song) {
        const double top = s.pick(5800, 6400);
        struct Run
        {
            // The period runs from the start of one note to the start of the next, so it must not
            // be shorter than the length, or the rest between them would turn negative and the
            // notes overlap.
            int notes;
            double from;
            double to;
            double length;
            double period;
        };
        // With a top of 6000 Hz the runs fall from 6000 to 4200, 4920 to 3360 and 4200 to 2760.
        // Each note sweeps its run's whole span. The second run is the quickest, and the third
        // eases back to 0.1 s a note.
        const Run runs[] = {{s.count(4, 5), top, top * 0.7, 0.05, 0.125},
                            {s.count(4, 6), top * 0.82, top * 0.56, 0.045, 0.09},
                            {s.count(3, 4), top * 0.7, top * 0.46, 0.05, 0.1}};
        for (const Run& run : runs) {
            for (int i = 0; i < run.notes; ++i) {
                s.add(run.length, {run.from, run.to, run.to * 0.95}, s.pick(0.75, 0.95)).overtone = 0.12;
                s.rest(run.period - run.length);
            }
        }
        // The flourish: a quick rise, then a long, falling "chew-ee-oo".
        s.add(0.06, {top * 0.45, top * 0.75, top * 0.9}, 0.9);
        s.rest(0.02);
        // The reference stays good across the rest() below, which only moves the cursor, but not
        // across the add() after it.
        Syllable& fall = s.add(0.24, {top * 0.85, top * 0.92, top * 0.68, top * 0.42}, 1.0);
        fall.trillRate = 22;
        fall.trillDepth = 120;
        fall.overtone = 0.15;
        s.rest(0.03);
        s.add(0.04, {top * 0.75, top * 0.5}, 0.6);
        if (song < 2)
            s.rest(s.pick(2.2, 2.8));
    }
}

// "Tea-cher, tea-cher, tea-cher": a high and a lower clear note in pairs.
void greatTit(Score& s)
{
    for (int phrase = 0; phrase < 3; ++phrase) {
        const double high = s.pick(5800, 6500);
        // A ratio of 0.6 to 0.66 is a drop of roughly 7 to 9 semitones. Both pitches are drawn
        // once a phrase, so its pairs repeat the same two notes and only the gaps after them vary.
        const double low = high * s.pick(0.6, 0.66);
        const int pairs = s.count(4, 6);
        for (int i = 0; i < pairs; ++i) {
            s.add(0.085, {high * 1.02, high, high * 0.96}, 0.95).overtone = 0.05;
            s.rest(0.035);
            s.add(0.11, {low * 1.06, low, low * 0.98}, 0.85).overtone = 0.05;
            s.rest(s.pick(0.1, 0.13));
        }
        if (phrase < 2)
            s.rest(s.pick(1.8, 2.4));
    }
}

// Loud, rapid and long: varied notes, a fast trill, more notes and a
// lower rattle, ending in a quick flourish; sung twice.
void wren(Score& s)
{
    // Note and rest share the period 60 to 40, so notes start exactly one period apart whatever
    // their pitch.
    auto varied = [&s](int notes, double period) {
        for (int i = 0; i < notes; ++i) {
            const double f = s.pick(4500, 7800);
            s.add(period * 0.6, {f, f * s.pick(0.7, 1.2)}, s.pick(0.7, 1.0)).overtone = 0.08;
            s.rest(period * 0.4);
        }
    };
    auto trill = [&s](int notes, double period, double from, double to) {
        for (int i = 0; i < notes; ++i) {
            s.add(period * 0.75, {from, to}, 0.9).overtone = 0.06;
            s.rest(period * 0.25);
        }
    };
    for (int song = 0; song < 2; ++song) {
        varied(s.count(5, 7), 0.07);
        // The two pitches are drawn once for the call, so every note of a trill makes the same
        // sweep. At 0.036 s a note, 18 to 24 notes last about 0.65 to 0.86 s.
        trill(s.count(18, 24), 0.036, s.pick(4000, 4500), s.pick(6500, 7200));
        varied(s.count(6, 9), 0.075);
        trill(s.count(20, 26), 0.031, s.pick(3400, 3800), s.pick(5200, 5800));
        for (const double f : {7200.0, 6000.0, 4600.0}) {
            s.add(0.045, {f, f * 0.8}, 0.9);
            s.rest(0.03);
        }
        if (song == 0)
            s.rest(s.pick(1.8, 2.4));
    }
}

// Short, clear phrases, each said two to four times before the next.
void songThrush(Score& s)
{
    // The time is checked only between motifs, so the last one may run past 9 s, to about 12 s at
    // most: three notes of 0.22 s with their gaps, plus 0.11 s, said four times, take 3.08 s.
    while (s.time < 9.0) {
        std::vector<Syllable> motif;
        const int notes = s.count(1, 3);
        double at = 0;
        for (int i = 0; i < notes; ++i) {
            Syllable n;
            // Starts are relative to the motif's own beginning until a repeat is placed on the
            // time line.
            n.start = at;
            const double f = s.pick(1900, 4800);
            n.length = s.pick(0.07, 0.17);
            switch (s.count(0, 3)) {
            case 0:
                n.pitch = {f, semitones(f, 6)};
                break;
            case 1:
                n.pitch = {semitones(f, 6), f};
                break;
            case 2:
                n.pitch = {f, semitones(f, 4), semitones(f, -2)};
                break;
            default:
                n.pitch = {f, f};
                n.trillRate = s.pick(25, 40);
                n.trillDepth = s.pick(150, 350);
                n.flutter = 0.35;
                break;
            }
            n.level = s.pick(0.7, 1.0);
            n.overtone = 0.2;
            // These notes bypass add(), so their edges, like their starts, have to be set by hand.
            n.attack = 0.01;
            n.release = 0.02;
            motif.push_back(n);
            at += n.length + s.pick(0.02, 0.05);
        }
        const int repeats = s.count(2, 4);
        for (int r = 0; r < repeats; ++r) {
            // Taken by value, because the shift to song time must not alter the motif that the
            // next repeat uses.
            for (Syllable n : motif) {
                n.start += s.time;
                s.syllables.push_back(n);
            }
            // Nothing else moves the cursor here; without this the repeats would all sound at once
            // and the outer loop would hardly advance.
            s.time += at + s.pick(0.06, 0.11);
        }
        s.rest(s.pick(0.35, 0.75));
    }
}

// "Cu-coo": a soft, hollow falling third, repeated at an even pace.
void cuckoo(Score& s)
{
    const double first = s.pick(660, 720);
    // Both pitches are drawn once and kept for the whole song; the ratio gives a fall of about 3.4
    // to 4.3 semitones.
    const double second = first * s.pick(0.78, 0.82);
    for (int call = 0; call < 10; ++call) {
        Syllable& cu = s.add(0.17, {first * 1.015, first, first * 0.99}, 0.9);
        cu.attack = 0.03;
        cu.release = 0.06;
        cu.overtone = 0.18;
        s.rest(0.17);
        Syllable& coo = s.add(0.3, {second * 1.01, second, second * 0.98}, 1.0);
        coo.attack = 0.035;
        coo.release = 0.14;
        coo.overtone = 0.16;
        // The longer pause after the fifth call splits the ten into two groups of five. No random
        // number is drawn for that one.
        s.rest(call == 4 ? 1.4 : s.pick(0.3, 0.38));
    }
}

// "Chiff-chaff-chiff-chiff-chaff": two notes in an uneven, unhurried row.
void chiffchaff(Score& s)
{
    for (int series = 0; series < 2; ++series) {
        const double chiff = s.pick(6000, 6500);
        const double chaff = chiff * s.pick(0.76, 0.82);
        const int notes = s.count(9, 11);
        // Each series opens on the higher note.
        bool high = true;
        for (int i = 0; i < notes; ++i) {
            const double f = high ? chiff : chaff;
            // Every note is a small rise and a steep fall: for 6000 Hz, 5520 to 6240 and down to
            // 4320.
            s.add(s.pick(0.065, 0.085), {f * 0.92, f * 1.04, f * 0.72}, s.pick(0.75, 1.0)).overtone = 0.05;
            s.rest(s.pick(0.3, 0.4));
            // Mostly alternating, now and then a note said twice.
            high = s.random.chance(0.25) ? high : !high;
        }
        if (series == 0)
            s.rest(s.pick(1.4, 1.9));
    }
}

// Built on the first call and then shared by both public functions, so every id that is listed can
// also be composed. A new species needs only its composer and an entry here.
const std::map<QByteArray, std::function<void(Score&)>>& composers()
{
    static const std::map<QByteArray, std::function<void(Score&)>> table{
        {"blackbird", blackbird}, {"robin", robin},
        {"chaffinch", chaffinch}, {"great-tit", greatTit},
        {"wren", wren},           {"song-thrush", songThrush},
        {"cuckoo", cuckoo},       {"chiffchaff", chiffchaff},
    };
    return table;
}

} // namespace

// The ids come in the map's sorted order, not in the order the table is written.
QByteArrayList SongSpecies()
{
    QByteArrayList ids;
    for (const auto& entry : composers())
        ids.append(entry.first);
    return ids;
}

// The id must match exactly, case included. Each call starts its own Score, so earlier songs have
// no influence on this one.
std::vector<Syllable> ComposeSong(const QByteArray& species, uint64_t seed)
{
    const auto found = composers().find(species);
    if (found == composers().end())
        return {};
    Score score(seed);
    found->second(score);
    return score.syllables;
}
