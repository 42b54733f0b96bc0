#pragma once

#include "Audio.h"

// The last steps before a mix is written: the rumble below hearing and the
// harshest highs filtered away, a fade in at the start and a fade out over
// the tail, the whole brought to a loudness (root mean square of both
// channels, in dB below full scale), and any peak that would then rise
// above the ceiling smoothly held down by a look-ahead limiter.
struct MasteringTargets
{
    double fadeIn = 2;  // seconds
    double fadeOut = 6; // seconds at the end
    double rmsDb = -20; // loudness
    double ceilingDb = -1.5;
};

void Master(StereoBuffer& mix, const MasteringTargets& targets);
