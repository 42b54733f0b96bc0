#pragma once

#include "Arrangement.h"
#include "Score.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class Wavetable;

// Renders the notes of instruments, mono, each from the moment it starts
// until it has died away. Every note rises from silence and ends in
// silence. The seed varies what is left to chance (breath, the shaker's
// grains, starting phases) from note to note. The renderer keeps the
// waveform tables it has made for the notes after.
class NoteRenderer
{
public:
    NoteRenderer();
    ~NoteRenderer();
    NoteRenderer(const NoteRenderer&) = delete;
    NoteRenderer& operator=(const NoteRenderer&) = delete;

    // The note's sound into out, resized to fit.
    void render(const Instrument& instrument, const PlayedNote& note, uint64_t seed, std::vector<float>& out);

    // One cycle of a waveform of harmonics, without those too high to
    // sound clean at a frequency.
    const Wavetable& table(const std::vector<double>& harmonics, double frequency);

private:
    std::map<std::pair<const void*, size_t>, std::unique_ptr<Wavetable>> m_tables;
};
