#include "Mastering.h"

#include "Levels.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <utility>

namespace {

// A second-order Butterworth section (the biquads of the audio cookbook).
class Biquad
{
public:
    static Biquad lowPass(double hz) { return Biquad(hz, false); }
    static Biquad highPass(double hz) { return Biquad(hz, true); }

    void run(std::vector<float>& samples) const
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& sample : samples) {
            const double x = sample;
            const double y = m_b0 * x + m_b1 * x1 + m_b2 * x2 - m_a1 * y1 - m_a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            sample = static_cast<float>(y);
        }
    }

private:
    Biquad(double hz, bool high)
    {
        const double w = 2.0 * std::numbers::pi * hz / kSampleRate;
        const double alpha = std::sin(w) / std::numbers::sqrt2; // Q = 1/sqrt(2)
        const double cosw = std::cos(w);
        const double a0 = 1.0 + alpha;
        const double side = high ? (1.0 + cosw) / 2.0 : (1.0 - cosw) / 2.0;
        m_b0 = side / a0;
        m_b1 = (high ? -2.0 * side : 2.0 * side) / a0;
        m_b2 = side / a0;
        m_a1 = -2.0 * cosw / a0;
        m_a2 = (1.0 - alpha) / a0;
    }

    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
};

// The gain each frame may have so that neither channel passes the ceiling,
// taken down ahead of a peak and back up slowly after it.
std::vector<float> LimiterGains(const StereoBuffer& mix, double ceiling)
{
    const size_t frames = mix.frames();
    const auto window = static_cast<size_t>(0.004 * kSampleRate);
    const double recovery = 1.0 - std::exp(-1.0 / (0.12 * kSampleRate));
    std::vector<float> gains(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double peak = std::max(std::abs(mix.left[i]), std::abs(mix.right[i]));
        gains[i] = peak > ceiling ? static_cast<float>(ceiling / peak) : 1.0f;
    }
    // The least allowed gain from each frame to a window ahead (a sliding
    // minimum over candidates that each hold their own value).
    std::deque<std::pair<size_t, float>> candidates;
    for (size_t i = frames; i-- > 0;) {
        while (!candidates.empty() && candidates.back().second >= gains[i])
            candidates.pop_back();
        candidates.emplace_back(i, gains[i]);
        while (candidates.front().first > i + window)
            candidates.pop_front();
        gains[i] = candidates.front().second;
    }
    // Recovering slowly after a peak.
    double gain = 1.0;
    for (float& g : gains) {
        gain = std::min<double>(g, gain + (1.0 - gain) * recovery);
        g = static_cast<float>(gain);
    }
    // Averaged over the window behind each frame: every gain averaged is at
    // most the one the frame allows, so the smoothing never lets a peak
    // through.
    std::vector<float> behind(window + 1, 1.0f);
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
        float& slot = behind[i % (window + 1)];
        sum += gains[i] - (i > window ? slot : 0.0f);
        slot = gains[i];
        gains[i] = static_cast<float>(sum / static_cast<double>(std::min(i + 1, window + 1)));
    }
    return gains;
}

} // namespace

void Master(StereoBuffer& mix, const MasteringTargets& targets)
{
    for (std::vector<float>* channel : {&mix.left, &mix.right}) {
        Biquad::highPass(32.0).run(*channel);
        Biquad::lowPass(11000.0).run(*channel);
    }
    const size_t frames = mix.frames();
    const double fadeInFrames = targets.fadeIn * kSampleRate;
    const double fadeOutFrames = targets.fadeOut * kSampleRate;
    for (size_t i = 0; i < frames; ++i) {
        const double fromStart = static_cast<double>(i);
        const double toEnd = static_cast<double>(frames - 1 - i);
        float level = 1.0f;
        if (fromStart < fadeInFrames)
            level *= SmoothStep(fromStart / fadeInFrames);
        if (toEnd < fadeOutFrames)
            level *= SmoothStep(toEnd / fadeOutFrames);
        mix.left[i] *= level;
        mix.right[i] *= level;
    }

    const Levels levels = MeasureLevels(mix.left.data(), mix.right.data(), frames);
    const auto gain = static_cast<float>(DbToGain(targets.rmsDb - levels.rmsDb));
    for (size_t i = 0; i < frames; ++i) {
        mix.left[i] *= gain;
        mix.right[i] *= gain;
    }
    const std::vector<float> limit = LimiterGains(mix, DbToGain(targets.ceilingDb));
    for (size_t i = 0; i < frames; ++i) {
        mix.left[i] *= limit[i];
        mix.right[i] *= limit[i];
    }
}
