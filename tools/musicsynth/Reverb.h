#pragma once

#include "Audio.h"

#include <vector>

// A room: the classic arrangement of eight damped feedback combs and four
// all-pass filters for each side, the sides a little apart, fed through a
// short pre-delay and a band pass that keeps the room from booming or
// hissing. Adds the room's sound of send to the mix, as loud on the left
// as on the right.
void AddReverb(const std::vector<float>& send, double room, StereoBuffer& mix);
