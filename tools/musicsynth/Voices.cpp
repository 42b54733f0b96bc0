#include "Voices.h"

#include "Audio.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double kHighestPartial = 15000.0; // Hz; nothing shrill, nothing folds back

size_t Frames(double seconds)
{
    return static_cast<size_t>(std::max(0.0, seconds) * kSampleRate + 0.5);
}

// ---------------------------------------------------------------------------
// Held voices: a few oscillators reading one cycle of a soft waveform, an
// envelope that rises, settles and fades after the note, and a vibrato.

struct HeldVoice
{
    std::vector<double> harmonics; // amplitudes of harmonics 1, 2, ...
    std::vector<double> brighter;  // a second waveform the voice drifts towards; empty for none
    double driftHz = 0;            // how fast it drifts
    std::vector<double> detuneCents;
    double attack = 0.05;
    double decay = 0;   // seconds to settle from the peak toward the sustain level; 0 none
    double sustain = 1; // level once settled
    double release = 0.2;
    double vibratoHz = 0;
    double vibratoSemitones = 0;
    double vibratoDelay = 0;
    double breath = 0;       // level of breath noise under the tone
    double chiff = 0;        // extra breath at the onset
    double forceShare = 0.4; // how much of the level the force sets
};

// One cycle of a waveform made of harmonics, those above the highest
// partial left out, so the table is clean for the note it plays.
} // namespace

class Wavetable
{
public:
    static constexpr int kSize = 2048;

    Wavetable(const std::vector<double>& harmonics, double frequency) : m_values(kSize + 1)
    {
        std::vector<double> sum(kSize, 0.0);
        double peak = 0;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            if (frequency * static_cast<double>(h + 1) > kHighestPartial)
                break;
            for (int i = 0; i < kSize; ++i)
                sum[static_cast<size_t>(i)] +=
                    harmonics[h] * std::sin(2.0 * std::numbers::pi * static_cast<double>(h + 1) * i / kSize);
        }
        for (double v : sum)
            peak = std::max(peak, std::abs(v));
        for (int i = 0; i < kSize; ++i)
            m_values[static_cast<size_t>(i)] = static_cast<float>(sum[static_cast<size_t>(i)] / peak);
        m_values[kSize] = m_values[0];
    }

    float at(double phase) const
    {
        const double position = phase * kSize;
        const auto index = static_cast<size_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        return m_values[index] + fraction * (m_values[index + 1] - m_values[index]);
    }

private:
    std::vector<float> m_values;
};

namespace {

const HeldVoice& HeldVoiceOf(Kind kind)
{
    static const HeldVoice pad = [] {
        HeldVoice v;
        for (int n = 1; n <= 10; ++n) {
            v.harmonics.push_back(1.0 / std::pow(n, 1.9));
            v.brighter.push_back(1.0 / std::pow(n, 1.35));
        }
        v.driftHz = 0.07;
        v.detuneCents = {-8, 0.5, 7.5};
        v.attack = 1.4;
        v.release = 2.2;
        v.forceShare = 0.2;
        return v;
    }();
    static const HeldVoice strings = [] {
        HeldVoice v;
        for (int n = 1; n <= 14; ++n)
            v.harmonics.push_back(1.0 / n / (1.0 + std::pow(n / 5.0, 2.0)));
        v.detuneCents = {-5, 5};
        v.attack = 0.45;
        v.release = 0.9;
        v.vibratoHz = 5.1;
        v.vibratoSemitones = 0.09;
        v.vibratoDelay = 0.35;
        v.forceShare = 0.3;
        return v;
    }();
    static const HeldVoice flute = [] {
        HeldVoice v;
        v.harmonics = {1.0, 0.2, 0.08, 0.03, 0.012};
        v.detuneCents = {0};
        v.attack = 0.09;
        v.release = 0.22;
        v.vibratoHz = 4.7;
        v.vibratoSemitones = 0.13;
        v.vibratoDelay = 0.3;
        v.breath = 0.035;
        v.chiff = 0.12;
        return v;
    }();
    static const HeldVoice bass = [] {
        HeldVoice v;
        v.harmonics = {1.0, 0.32, 0.1, 0.04};
        v.detuneCents = {0};
        v.attack = 0.025;
        v.decay = 0.9;
        v.sustain = 0.65;
        v.release = 0.25;
        v.forceShare = 0.5;
        return v;
    }();
    switch (kind) {
    case Kind::Pad:
        return pad;
    case Kind::Strings:
        return strings;
    case Kind::Flute:
        return flute;
    default:
        return bass;
    }
}

// The level of a held voice at a time into its note, before the release.
double HeldLevel(const HeldVoice& voice, double t)
{
    double level = SmoothStep(t / voice.attack);
    if (voice.decay > 0 && t > voice.attack)
        level = voice.sustain + (1.0 - voice.sustain) * std::exp(-(t - voice.attack) / voice.decay);
    return level;
}

void RenderHeld(NoteRenderer& renderer, const Instrument& instrument, const PlayedNote& note, uint64_t seed,
                std::vector<float>& out)
{
    const HeldVoice& voice = HeldVoiceOf(instrument.kind);
    const double release = instrument.release >= 0 ? instrument.release : voice.release;
    const double frequency = PitchFrequency(note.pitch);
    const size_t gate = Frames(note.length);
    out.assign(gate + Frames(release), 0.0f);

    const Wavetable& table = renderer.table(voice.harmonics, frequency);
    const Wavetable* brighter = voice.brighter.empty() ? nullptr : &renderer.table(voice.brighter, frequency);
    const SineTable& sine = SineTable::instance();
    const double vibratoDepth = voice.vibratoSemitones * std::numbers::ln2 / 12.0;
    const double driftPhase = 0.5 + 0.5 * SignedUnit(seed + 7);
    const float oscillatorShare = 1.0f / static_cast<float>(voice.detuneCents.size());

    // Each oscillator on its own, in short blocks over which the slow
    // movements (vibrato, drift) stay put: the inner loop is a table read.
    constexpr size_t kBlock = 32;
    for (size_t o = 0; o < voice.detuneCents.size(); ++o) {
        const double increment = frequency * std::exp2(voice.detuneCents[o] / 1200.0) / kSampleRate;
        double phase = 0.5 + 0.5 * SignedUnit(seed + o);
        for (size_t block = 0; block < out.size(); block += kBlock) {
            const double t = static_cast<double>(block) / kSampleRate;
            double step = increment;
            if (vibratoDepth > 0) {
                const double onset = SmoothStep((t - voice.vibratoDelay) / 0.5);
                step *=
                    1.0 + vibratoDepth * onset * sine.at(voice.vibratoHz * t + 0.13 * static_cast<double>(o));
            }
            const size_t end = std::min(out.size(), block + kBlock);
            if (brighter) {
                const float mix = 0.5f + 0.5f * sine.at(voice.driftHz * t + driftPhase);
                for (size_t i = block; i < end; ++i) {
                    const float dark = table.at(phase);
                    out[i] += oscillatorShare * (dark + mix * (brighter->at(phase) - dark));
                    phase += step;
                    phase = phase >= 1.0 ? phase - 1.0 : phase;
                }
            } else {
                for (size_t i = block; i < end; ++i) {
                    out[i] += oscillatorShare * table.at(phase);
                    phase += step;
                    phase = phase >= 1.0 ? phase - 1.0 : phase;
                }
            }
        }
    }

    if (voice.breath > 0) {
        // Breath: noise smoothed to a soft hiss, stronger as the note speaks.
        Noise noise(seed);
        float once = 0, twice = 0;
        const float pole = std::exp(-2.0f * std::numbers::pi_v<float> * 1800.0f / kSampleRate);
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            once = noise.next() * (1.0f - pole) + once * pole;
            twice = once * (1.0f - pole) + twice * pole;
            const double amount = voice.breath + voice.chiff * std::exp(-t / 0.05);
            out[i] += static_cast<float>(amount * 5.0) * twice;
        }
    }

    // The envelope in its three stretches: the rise, the held part (settling
    // from the peak when the voice has a decay), and the fade after the note.
    const double scale = ((1.0 - voice.forceShare) + voice.forceShare * note.velocity) * note.gain;
    const size_t rise = std::min(gate, Frames(voice.attack));
    for (size_t i = 0; i < rise; ++i)
        out[i] *=
            static_cast<float>(scale * SmoothStep(static_cast<double>(i) / (voice.attack * kSampleRate)));
    if (voice.decay > 0) {
        const double factor = std::exp(-1.0 / (voice.decay * kSampleRate));
        double settling = 1.0;
        for (size_t i = rise; i < gate; ++i) {
            out[i] *= static_cast<float>(scale * (voice.sustain + (1.0 - voice.sustain) * settling));
            settling *= factor;
        }
    } else {
        for (size_t i = rise; i < gate; ++i)
            out[i] *= static_cast<float>(scale);
    }
    const double gateLevel = scale * HeldLevel(voice, note.length);
    const double releaseFrames = release * kSampleRate;
    for (size_t i = gate; i < out.size(); ++i)
        out[i] *=
            static_cast<float>(gateLevel * SmoothStep(1.0 - static_cast<double>(i - gate) / releaseFrames));
    out.back() = 0.0f;
}

// ---------------------------------------------------------------------------
// Struck voices: partials that each die away at their own rate, made by
// damped resonators (two multiplications a sample), started by a short soft
// onset. A harder stroke brings out the upper partials.

struct Partial
{
    double ratio;     // of the note's frequency
    double level;     // at full force
    double decay;     // seconds to fall to 1/e, for a note of the reference pitch
    double detune;    // cents; a second, detuned copy for the beating of a doubled string
    double later = 1; // how much longer the second copy rings than the first
};

struct StruckVoice
{
    std::vector<Partial> partials;
    double referenceHz = 261.6; // decays are given for this pitch
    double decayScaling = 0.5;  // decays shrink as (reference / frequency) to this power
    double onset = 0.003;       // seconds of the soft onset
    double brightness = 1.0;    // how strongly force brightens the upper partials
    double stretch = 0;         // inharmonicity: partial n sits at n * sqrt(1 + stretch * n^2)
    bool damped = false;        // a damper stops it when the note ends
    double release = 0.4;
};

const StruckVoice& StruckVoiceOf(Kind kind)
{
    static const StruckVoice piano = [] {
        StruckVoice v;
        for (int n = 1; n <= 12; ++n)
            v.partials.push_back({static_cast<double>(n), 1.0 / std::pow(n, 1.25),
                                  3.2 / (1.0 + 0.7 * (n - 1)), n <= 3 ? 0.9 : 0.0, 2.2});
        v.decayScaling = 0.55;
        v.onset = 0.004;
        v.brightness = 0.6;
        v.stretch = 0.0003;
        v.damped = true;
        v.release = 0.45;
        return v;
    }();
    static const StruckVoice marimba = [] {
        StruckVoice v;
        v.partials = {{1.0, 1.0, 0.75, 0}, {3.93, 0.16, 0.13, 0}, {9.54, 0.03, 0.04, 0}};
        v.decayScaling = 0.65;
        v.onset = 0.0025;
        v.brightness = 1.2;
        return v;
    }();
    static const StruckVoice kalimba = [] {
        StruckVoice v;
        v.partials = {{1.0, 1.0, 1.3, 0.6}, {2.0, 0.05, 0.5, 0}, {5.6, 0.12, 0.16, 0}, {11.3, 0.02, 0.05, 0}};
        v.referenceHz = 440;
        v.decayScaling = 0.5;
        v.onset = 0.002;
        v.brightness = 1.0;
        return v;
    }();
    static const StruckVoice bell = [] {
        StruckVoice v;
        v.partials = {{1.0, 1.0, 1.8, 1.0},
                      {2.01, 0.3, 1.5, 0},
                      {3.02, 0.1, 0.9, 0},
                      {4.16, 0.14, 0.6, 0},
                      {5.43, 0.06, 0.35, 0}};
        v.referenceHz = 523.3;
        v.decayScaling = 0.4;
        v.onset = 0.003;
        v.brightness = 1.0;
        return v;
    }();
    switch (kind) {
    case Kind::Piano:
        return piano;
    case Kind::Marimba:
        return marimba;
    case Kind::Kalimba:
        return kalimba;
    default:
        return bell;
    }
}

// Resonators ringing at their frequencies and dying away, each
// y[n] = a r^n sin(w n), run side by side so that their recurrences
// overlap instead of waiting on one another.
class ResonatorBank
{
public:
    void add(double frequency, double level, double decay)
    {
        const double w = 2.0 * std::numbers::pi * frequency / kSampleRate;
        const double r = std::exp(-1.0 / (decay * kSampleRate));
        m_c.push_back(2.0 * r * std::cos(w));
        m_r2.push_back(r * r);
        m_before.push_back(0.0);
        m_now.push_back(level * r * std::sin(w));
    }

    void run(std::vector<float>& out)
    {
        const size_t count = m_c.size();
        double* c = m_c.data();
        double* r2 = m_r2.data();
        double* before = m_before.data();
        double* now = m_now.data();
        for (size_t i = 1; i < out.size(); ++i) {
            double sum = 0;
            for (size_t k = 0; k < count; ++k) {
                sum += now[k];
                const double next = c[k] * now[k] - r2[k] * before[k];
                before[k] = now[k];
                now[k] = next;
            }
            out[i] += static_cast<float>(sum);
        }
    }

private:
    std::vector<double> m_c, m_r2, m_before, m_now;
};

void RenderStruck(const Instrument& instrument, const PlayedNote& note, std::vector<float>& out)
{
    const StruckVoice& voice = StruckVoiceOf(instrument.kind);
    const double frequency = PitchFrequency(note.pitch);
    const double scale = std::pow(voice.referenceHz / frequency, voice.decayScaling);
    const double release = instrument.release >= 0 ? instrument.release : voice.release;
    ResonatorBank bank;
    double ring = 0; // until the last partial is 50 dB below full scale
    const auto add = [&](double hz, double level, double decay) {
        bank.add(hz, level, decay);
        ring = std::max(ring, decay * std::log(316.0 * level * note.velocity * note.gain));
    };
    for (size_t n = 0; n < voice.partials.size(); ++n) {
        const Partial& p = voice.partials[n];
        const double stretch = std::sqrt(1.0 + voice.stretch * p.ratio * p.ratio);
        const double partialHz = frequency * p.ratio * stretch;
        if (partialHz > kHighestPartial)
            continue;
        // Softer strokes are darker: upper partials fall off with force.
        const double level = p.level * std::pow(note.velocity, voice.brightness * static_cast<double>(n));
        const double decay = p.decay * scale;
        if (p.detune > 0) {
            // Two strings a little apart, beating slowly; when the second
            // rings longer, the sound has the two-stage decay of a struck string.
            add(partialHz * std::exp2(-p.detune / 2400.0), level * 0.6, decay);
            add(partialHz * std::exp2(p.detune / 2400.0), level * 0.4, decay * p.later);
        } else {
            add(partialHz, level, decay);
        }
    }
    // Free-ringing voices sound until they are faint; a damped one until its
    // damper has closed.
    const double sounding = voice.damped ? std::min(ring, note.length + release) : ring;
    out.assign(Frames(sounding) + 1, 0.0f);
    bank.run(out);

    // The soft onset, the ringing, and the fade: a damper's after the note,
    // or the last tenth of a free-ringing note's time.
    const auto amplitude = static_cast<float>(note.velocity * note.gain);
    const double onsetFrames = voice.onset * (1.5 - 0.5 * note.velocity) * kSampleRate;
    const double fadeFrames = (voice.damped ? release : std::max(0.05, 0.1 * sounding)) * kSampleRate;
    const size_t fadeFrom = voice.damped ? std::min(out.size(), Frames(note.length))
                                         : out.size() - std::min(out.size(), static_cast<size_t>(fadeFrames));
    for (float& sample : out)
        sample *= amplitude;
    for (size_t i = 0; i < std::min(fadeFrom, static_cast<size_t>(onsetFrames)); ++i)
        out[i] *= SmoothStep(static_cast<double>(i) / onsetFrames);
    for (size_t i = fadeFrom; i < out.size(); ++i)
        out[i] *= SmoothStep(1.0 - static_cast<double>(i - fadeFrom) / fadeFrames);
    out.back() = 0.0f;
}

// ---------------------------------------------------------------------------
// Unpitched voices.

// A soft low thump: a sine falling in pitch, like a muted frame drum.
void RenderDrum(const PlayedNote& note, std::vector<float>& out)
{
    const double length = 0.9;
    out.assign(Frames(length), 0.0f);
    const SineTable& sine = SineTable::instance();
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double frequency = 58.0 + 52.0 * std::exp(-t / 0.045);
        const double level = SmoothStep(t / 0.004) * std::exp(-t / 0.2) * SmoothStep((length - t) / 0.1);
        out[i] = static_cast<float>(level * note.velocity * note.gain) * sine.at(phase);
        phase += frequency / kSampleRate;
    }
    out.back() = 0.0f;
}

// A gentle shaker: a short grain of noise, its highest and lowest parts
// filtered away.
void RenderShaker(const PlayedNote& note, uint64_t seed, std::vector<float>& out)
{
    const double length = 0.16;
    out.assign(Frames(length), 0.0f);
    Noise noise(seed);
    // A two-pole band pass around 4 kHz (the biquad of the audio cookbook).
    const double w = 2.0 * std::numbers::pi * 4000.0 / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * 0.9);
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    // And a gentle low pass above it, so the grain has no hiss.
    const double pole = std::exp(-2.0 * std::numbers::pi * 6000.0 / kSampleRate);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, soft = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double x = noise.next();
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        soft = y * (1.0 - pole) + soft * pole;
        const double level = SmoothStep(t / 0.008) * std::exp(-t / 0.035) * SmoothStep((length - t) / 0.04);
        out[i] = static_cast<float>(soft * level * note.velocity * note.gain);
    }
    out.back() = 0.0f;
}

} // namespace

NoteRenderer::NoteRenderer() = default;
NoteRenderer::~NoteRenderer() = default;

const Wavetable& NoteRenderer::table(const std::vector<double>& harmonics, double frequency)
{
    size_t usable = 0;
    while (usable < harmonics.size() && frequency * static_cast<double>(usable + 1) <= kHighestPartial)
        ++usable;
    auto& table = m_tables[{&harmonics, usable}];
    if (!table)
        table = std::make_unique<Wavetable>(harmonics, frequency);
    return *table;
}

void NoteRenderer::render(const Instrument& instrument, const PlayedNote& note, uint64_t seed,
                          std::vector<float>& out)
{
    switch (instrument.kind) {
    case Kind::Pad:
    case Kind::Strings:
    case Kind::Flute:
    case Kind::Bass:
        RenderHeld(*this, instrument, note, seed, out);
        break;
    case Kind::Piano:
    case Kind::Marimba:
    case Kind::Kalimba:
    case Kind::Bell:
        RenderStruck(instrument, note, out);
        break;
    case Kind::Drum:
        RenderDrum(note, out);
        break;
    case Kind::Shaker:
        RenderShaker(note, seed, out);
        break;
    }
}
