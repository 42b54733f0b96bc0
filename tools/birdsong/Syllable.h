#pragma once

#include <vector>

// One continuous sound of a song: a whistle whose pitch follows a smooth
// contour, optionally warbled, shaped by a soft rise and fall of loudness.
struct Syllable
{
    double start = 0;          // seconds from the beginning of the song
    double length = 0.1;       // seconds
    std::vector<double> pitch; // Hz at evenly spaced points from start to end, joined smoothly
    double level = 1;          // peak loudness, relative to the loudest syllable of the song
    double attack = 0.008;     // seconds to rise from silence
    double release = 0.015;    // seconds to fall back to silence
    double trillRate = 0;      // Hz of a fast warble of the pitch; 0 for none
    double trillDepth = 0;     // Hz the warble swings either way
    double flutter = 0;        // 0..1: how much the loudness dips with each warble
    double overtone = 0.1;     // loudness of the second harmonic; the third is its square

    double end() const { return start + length; }
};
