/*
 * Turns a list of syllables into audio samples. render() sizes a buffer to the latest syllable end
 * plus lead and tail, adds every syllable into it, applies the reverberation, and only then scales
 * the whole to the wanted peak and fades the end. Syllable levels therefore matter only relative
 * to each other. toPcm16() is a separate last step for 16-bit output.
 */
#include "SongSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Harmonics fade out before they reach the upper end of the band, so a high
// note brings no folded-back whine.
double harmonicWeight(double frequency)
{
    // Full weight up to 17000 Hz, half at 18000 and none from 19000. A note at 7000 Hz keeps its
    // second harmonic at 14000 but loses the third at 21000.
    return std::clamp((19000.0 - frequency) / 2000.0, 0.0, 1.0);
}

// Rises from 0 to 1 along a half cosine as x goes from 0 to 1.
double smoothStep(double x)
{
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
}

// Adds to what the buffer already holds, so overlapping syllables mix. A syllable of zero length
// has no samples, and the division by its length below is never reached.
void addSyllable(std::vector<double>& out, const Syllable& s)
{
    const double rate = SongSynth::kSampleRate;
    const auto first = static_cast<long>(std::lround((SongSynth::kLeadSeconds + s.start) * rate));
    const auto count = static_cast<long>(std::lround(s.length * rate));
    const double o1 = s.overtone, o2 = s.overtone * s.overtone;
    // Keeps the three harmonics together within 1, so a richer tone is not a louder one: an
    // overtone of 0.3 gives 1 / 1.39.
    const double norm = 1.0 / (1.0 + o1 + o2);
    double phase = 0;
    for (long k = 0; k < count; ++k) {
        const long at = first + k;
        if (at < 0 || at >= static_cast<long>(out.size()))
            continue;
        const double t = k / rate;
        const double warble = s.trillRate > 0 ? std::sin(kTwoPi * s.trillRate * t) : 0.0;
        const double f = std::max(50.0, SongSynth::pitchAt(s.pitch, t / s.length) + s.trillDepth * warble);
        // The phase is summed sample by sample because the frequency keeps changing; computing it
        // from f * t would make it jump as the pitch slides.
        phase += kTwoPi * f / rate;
        // Taking off whole turns keeps the number small without a click, since the doubled and
        // tripled phases also shift by whole turns.
        if (phase > kTwoPi * 1024)
            phase -= kTwoPi * 1024;
        const double envelope = (s.attack > 0 ? smoothStep(t / s.attack) : 1.0) *
                                (s.release > 0 ? smoothStep((s.length - t) / s.release) : 1.0);
        const double dip =
            s.trillRate > 0 ? 1.0 - s.flutter * (0.5 - 0.5 * std::cos(kTwoPi * s.trillRate * t)) : 1.0;
        const double tone = harmonicWeight(f) * std::sin(phase) +
                            o1 * harmonicWeight(2 * f) * std::sin(2 * phase) +
                            o2 * harmonicWeight(3 * f) * std::sin(3 * phase);
        out[static_cast<std::size_t>(at)] += s.level * envelope * dip * tone * norm;
    }
}

// A small reverberation: parallel damped comb filters into two all-pass
// filters, mixed in lightly, as of a song heard among trees.
std::vector<double> reverberate(const std::vector<double>& dry)
{
    constexpr std::array<int, 4> combDelays{1116, 1188, 1277, 1356};
    constexpr std::array<int, 2> allPassDelays{556, 441};
    // Feedback below 1 makes the echoes die away, and the damping dulls them further on each pass.
    constexpr double feedback = 0.72, damping = 0.3, allPassGain = 0.5, wetLevel = 0.14;

    std::vector<double> wet(dry.size(), 0.0);
    for (const int delay : combDelays) {
        std::vector<double> line(static_cast<std::size_t>(delay), 0.0);
        std::size_t at = 0;
        double low = 0;
        for (std::size_t i = 0; i < dry.size(); ++i) {
            // Each line is a ring buffer: the slot is read before it is overwritten, so it yields
            // what was stored a full delay earlier, and silence on the first round.
            const double delayed = line[at];
            low = delayed * (1 - damping) + low * damping;
            line[at] = dry[i] + low * feedback;
            wet[i] += delayed;
            at = (at + 1) % line.size();
        }
    }
    for (const int delay : allPassDelays) {
        std::vector<double> line(static_cast<std::size_t>(delay), 0.0);
        std::size_t at = 0;
        for (double& sample : wet) {
            const double delayed = line[at];
            // The line must be filled before the sample is replaced, as both results need the old
            // sample. The two filters run in series, in place.
            line[at] = sample + delayed * allPassGain;
            sample = delayed - sample * allPassGain;
            at = (at + 1) % line.size();
        }
    }
    std::vector<double> out(dry.size());
    for (std::size_t i = 0; i < dry.size(); ++i)
        out[i] = dry[i] + wetLevel / combDelays.size() * wet[i];
    return out;
}

} // namespace

double SongSynth::pitchAt(const std::vector<double>& pitch, double x)
{
    if (pitch.empty())
        return 0;
    const auto n = static_cast<long>(pitch.size());
    if (n == 1)
        return pitch.front();
    const double u = std::clamp(x, 0.0, 1.0) * static_cast<double>(n - 1);
    // At x = 1 this stays on the last segment with t = 1, which gives exactly the last point.
    const long i = std::min(static_cast<long>(u), n - 2);
    const double t = u - static_cast<double>(i);
    // Beyond the ends the end point counts as its own neighbour. For {4000, 6000, 5000} at x =
    // 0.25, i is 0, t is 0.5, the four points are 4000, 4000, 6000, 5000 and the pitch is 5062.5.
    auto at = [&](long j) { return pitch[static_cast<std::size_t>(std::clamp(j, 0L, n - 1))]; };
    // Catmull-Rom through the points: smooth slides with no corners.
    const double p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                  (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
}

std::vector<float> SongSynth::render(const std::vector<Syllable>& syllables)
{
    // Takes the latest end rather than that of the last entry, so the syllables may come in any
    // order. An empty list gives plain silence.
    double end = 0;
    for (const Syllable& s : syllables)
        end = std::max(end, s.end());
    const auto total =
        static_cast<std::size_t>(std::lround((kLeadSeconds + end + kTailSeconds) * kSampleRate));
    std::vector<double> dry(total, 0.0);
    for (const Syllable& s : syllables)
        addSyllable(dry, s);
    const std::vector<double> mixed = reverberate(dry);

    double peak = 0;
    for (const double sample : mixed)
        peak = std::max(peak, std::abs(sample));
    // A silent song has no peak to divide by and keeps a gain of 0.
    const double gain = peak > 0 ? std::pow(10.0, kPeakDbfs / 20) / peak : 0.0;
    // The last moments of the reverberation fade to silence.
    const auto fade = static_cast<std::size_t>(0.1 * kSampleRate);
    std::vector<float> out(total);
    for (std::size_t i = 0; i < total; ++i) {
        const std::size_t left = total - i;
        const double edge = left < fade ? smoothStep(static_cast<double>(left) / fade) : 1.0;
        out[i] = static_cast<float>(mixed[i] * gain * edge);
    }
    return out;
}

std::vector<int16_t> SongSynth::toPcm16(const std::vector<float>& samples)
{
    std::vector<int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}
