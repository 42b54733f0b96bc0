#pragma once

#include "Arrangement.h"
#include "Audio.h"
#include "Score.h"

#include <vector>

// Renders a performance of a score: every instrument's notes at its level
// and place, chorused where the score asks, into a shared room, and the
// whole mastered to the loudness and ceiling given. The result lasts the
// form and the score's tail, and is silent at both ends.
// When asked, tells how loud each instrument is against the whole mix
// (root mean square, dB), the measure to balance a score by.
StereoBuffer RenderPiece(const Score& score, const Performance& performance, double rmsDb, double ceilingDb,
                         std::vector<double>* instrumentDb = nullptr);
