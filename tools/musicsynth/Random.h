#pragma once

#include <QByteArray>

#include <cstdint>

// Fixed pseudo-random numbers: the same key always gives the same number,
// on every machine and in every run, so a piece renders to the same bytes.

// The SplitMix64 finaliser: spreads every bit of the key over the result.
inline uint64_t MixBits(uint64_t key)
{
    key += 0x9e3779b97f4a7c15ULL;
    key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ULL;
    key = (key ^ (key >> 27)) * 0x94d049bb133111ebULL;
    return key ^ (key >> 31);
}

inline uint64_t MixBits(uint64_t a, uint64_t b)
{
    return MixBits(MixBits(a) ^ b);
}

// A number from -1 to 1 for a key.
inline double SignedUnit(uint64_t key)
{
    return static_cast<double>(MixBits(key) >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

// A key for a text, such as a piece's title.
inline uint64_t TextKey(const QByteArray& text)
{
    uint64_t key = 1469598103934665603ULL; // FNV-1a
    for (char c : text)
        key = (key ^ static_cast<uint8_t>(c)) * 1099511628211ULL;
    return key;
}

// A stream of white noise from a seed (xorshift64*), for breath and shakers.
class Noise
{
public:
    explicit Noise(uint64_t seed) : m_state(MixBits(seed) | 1) {}
    // -1 to 1
    float next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        const uint64_t bits = m_state * 0x2545f4914f6cdd1dULL;
        return static_cast<float>(static_cast<double>(bits >> 40) * (2.0 / 16777216.0) - 1.0);
    }

private:
    uint64_t m_state;
};
