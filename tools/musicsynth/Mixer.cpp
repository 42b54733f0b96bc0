/*
 * Renders the instruments one at a time into a mono voice, then adds that voice to the stereo mix
 * and, scaled, to a mono send shared by all. The reverb runs once on the finished send, and
 * mastering comes last because its loudness gain and limiter depend on the complete mix.
 */
#include "Mixer.h"

#include "Chorus.h"
#include "Levels.h"
#include "Mastering.h"
#include "Random.h"
#include "Reverb.h"
#include "Voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

StereoBuffer RenderPiece(const Score& score, const Performance& performance, double rmsDb, double ceilingDb,
                         std::vector<double>* instrumentDb)
{
    const auto frames = static_cast<size_t>((performance.seconds + score.tail) * kSampleRate);
    StereoBuffer mix(frames);
    std::vector<float> send(frames, 0.0f);
    std::vector<float> voice(frames);
    std::vector<float> note;
    NoteRenderer renderer;
    const uint64_t seed = TextKey(score.title);

    for (size_t n = 0; n < score.instruments.size(); ++n) {
        const Instrument& instrument = score.instruments[n];
        std::fill(voice.begin(), voice.end(), 0.0f);
        uint64_t index = 0;
        for (const PlayedNote& played : performance.notes[n]) {
            // The seed depends only on the title, the instrument's place and the note's place, so
            // a render can be repeated exactly.
            renderer.render(instrument, played, MixBits(MixBits(seed, n), ++index), note);
            const auto start = static_cast<size_t>(std::llround(played.start * kSampleRate));
            // Whatever rings past the end of the buffer is cut, and a note that starts beyond it
            // adds nothing.
            const size_t count = start < frames ? std::min(note.size(), frames - start) : 0;
            for (size_t i = 0; i < count; ++i)
                voice[start + i] += note[i];
        }

        const auto gain = static_cast<float>(DbToGain(instrument.levelDb));
        // Equal power across the stereo field, unity in the middle.
        const double angle = (instrument.pan + 1.0) * std::numbers::pi / 4.0;
        // A pan of 0 gives 0.7071 * 1.4142 = 1 on both sides; a pan of -1 gives 1.4142 on the left
        // and 0 on the right.
        const auto left = static_cast<float>(gain * std::cos(angle) * std::numbers::sqrt2);
        const auto right = static_cast<float>(gain * std::sin(angle) * std::numbers::sqrt2);
        if (instrument.chorus > 0) {
            AddChorused(voice, instrument.chorus, left, right, mix);
        } else {
            for (size_t i = 0; i < frames; ++i) {
                mix.left[i] += left * voice[i];
                mix.right[i] += right * voice[i];
            }
        }
        if (instrumentDb) {
            double squares = 0;
            for (float v : voice)
                squares += static_cast<double>(v) * v;
            // The tiny addend keeps the logarithm finite for an instrument that never plays.
            instrumentDb->push_back(20.0 * std::log10(gain) +
                                    10.0 * std::log10(squares / static_cast<double>(frames) + 1e-30));
        }
        // The send follows the instrument's level but not its pan.
        const auto toRoom = static_cast<float>(gain * instrument.reverb);
        for (size_t i = 0; i < frames; ++i)
            send[i] += toRoom * voice[i];
    }
    AddReverb(send, score.room, mix);
    if (instrumentDb) {
        // Measured with the reverb in but before mastering, so fades and limiting do not affect
        // the balance figures.
        const double mixDb = MeasureLevels(mix.left.data(), mix.right.data(), frames).rmsDb;
        for (double& db : *instrumentDb)
            db -= mixDb;
    }

    MasteringTargets targets;
    targets.fadeIn = score.fadeIn;
    // The buffer is the form plus the tail, so the fade out begins where the form ends.
    targets.fadeOut = score.tail;
    targets.rmsDb = rmsDb;
    targets.ceilingDb = ceilingDb;
    Master(mix, targets);
    return mix;
}
