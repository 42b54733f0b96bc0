/*
 * Turns a mono send into a stereo room and adds it to the mix. Each send sample is delayed,
 * band-passed and scaled once, and the result feeds two tanks that differ only in their delay
 * lengths. A tank sums its combs, which all hear the same input, and runs that sum through its
 * all-passes one after another. The whole signal goes through twice, first to measure the two
 * sides and then to write them.
 */
#include "Reverb.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A delay line fed back through a one-pole low pass, so high frequencies die sooner than low ones.
// The length must be at least 1, because process reads the buffer before it wraps the index.
class Comb
{
public:
    Comb(size_t length, float feedback, float damping)
        : m_buffer(length, 0.0f), m_feedback(feedback), m_damping(damping)
    {
    }

    float process(float input)
    {
        const float output = m_buffer[m_index];
        // The two weights add up to 1, so the low pass never amplifies and a feedback below 1 is
        // enough to make the ringing die away.
        m_store = output * (1.0f - m_damping) + m_store * m_damping;
        m_buffer[m_index] = input + m_store * m_feedback;
        m_index = m_index + 1 == m_buffer.size() ? 0 : m_index + 1;
        return output;
    }

private:
    std::vector<float> m_buffer;
    float m_feedback;
    float m_damping;
    float m_store = 0;
    size_t m_index = 0;
};

class AllPass
{
public:
    explicit AllPass(size_t length) : m_buffer(length, 0.0f) {}

    float process(float input)
    {
        const float delayed = m_buffer[m_index];
        const float output = delayed - input;
        m_buffer[m_index] = input + delayed * 0.5f;
        m_index = m_index + 1 == m_buffer.size() ? 0 : m_index + 1;
        return output;
    }

private:
    std::vector<float> m_buffer;
    size_t m_index = 0;
};

// One side of the room.
class Tank
{
public:
    Tank(double room, size_t spread)
    {
        static constexpr size_t kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr size_t kAllPasses[] = {556, 441, 341, 225};
        // A room of 0 gives 0.7 and a room of 0.98 about 0.974; at 1 or more the combs would not
        // die away.
        const auto feedback = static_cast<float>(0.7 + 0.28 * room);
        for (size_t length : kCombs)
            m_combs.emplace_back(length + spread, feedback, 0.45f);
        for (size_t length : kAllPasses)
            m_allPasses.emplace_back(length + spread);
    }

    float process(float input)
    {
        float sum = 0;
        for (Comb& comb : m_combs)
            sum += comb.process(input);
        for (AllPass& allPass : m_allPasses)
            sum = allPass.process(sum);
        return sum;
    }

private:
    std::vector<Comb> m_combs;
    std::vector<AllPass> m_allPasses;
};

float OnePoleCoefficient(double hz)
{
    return static_cast<float>(std::exp(-2.0 * std::numbers::pi * hz / kSampleRate));
}

} // namespace

void AddReverb(const std::vector<float>& send, double room, StereoBuffer& mix)
{
    constexpr double kPreDelay = 0.025;
    constexpr float kInputGain = 0.015f; // the combs add up eight times, each ringing long
    constexpr float kWet = 3.0f;
    const size_t frames = std::min(send.size(), mix.frames());
    const auto preDelay = static_cast<size_t>(kPreDelay * kSampleRate);
    const float lowPole = OnePoleCoefficient(5000.0);
    const float highPole = OnePoleCoefficient(180.0);

    // Held chords can ring one side's combs harder than the other's; the
    // room is heard through once to measure each side, then again with the
    // sides brought level, so it stays in the middle.
    double energy[2] = {0, 0};
    float gains[2] = {0, 0};
    for (int pass = 0; pass < 2; ++pass) {
        // Built anew in each pass, so the second starts from silence and repeats exactly the
        // signal that was measured.
        Tank left(room, 0);
        Tank right(room, 23);
        float lowPassed = 0;
        float rumble = 0;
        for (size_t i = 0; i < frames; ++i) {
            const float input = i >= preDelay ? send[i - preDelay] : 0.0f;
            lowPassed = input * (1.0f - lowPole) + lowPassed * lowPole;
            rumble = lowPassed * (1.0f - highPole) + rumble * highPole;
            const float fed = (lowPassed - rumble) * kInputGain;
            const float l = left.process(fed);
            const float r = right.process(fed);
            if (pass == 0) {
                energy[0] += static_cast<double>(l) * l;
                energy[1] += static_cast<double>(r) * r;
            } else {
                mix.left[i] += gains[0] * l;
                mix.right[i] += gains[1] * r;
            }
        }
        // A silent side ends the work before the mix is touched, and keeps the ratios below from
        // dividing by zero.
        if (energy[0] <= 0 || energy[1] <= 0)
            return;
        // Energy goes with the square of a gain, so the fourth root moves each side half the way.
        // Energies 1 and 16 give factors 2 and 0.5, and both sides end at 4 before kWet.
        gains[0] = static_cast<float>(kWet * std::pow(energy[1] / energy[0], 0.25));
        gains[1] = static_cast<float>(kWet * std::pow(energy[0] / energy[1], 0.25));
    }
}
