#pragma once

#include "Audio.h"

#include <vector>

// Adds a mono voice to a stereo mix together with slowly wavering delayed
// copies of itself, a different one on each side, which widens and warms
// held sounds. share is the level of the copies beside the voice itself;
// the two gains place the whole on the stereo field.
void AddChorused(const std::vector<float>& voice, double share, float leftGain, float rightGain,
                 StereoBuffer& mix);
