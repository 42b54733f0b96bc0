#pragma once

#include "Score.h"

#include <vector>

// A note as it is played: when, how long it is held, how hard it is struck
// and how loud its part is. Unpitched hits have pitch 0.
struct PlayedNote
{
    double start = 0;  // seconds from the start of the piece
    double length = 0; // seconds held; struck voices may ring on after it
    int pitch = 0;
    double velocity = 1; // 0 to 1: how hard, which also brightens
    double gain = 1;     // the part's level
};

struct Performance
{
    std::vector<std::vector<PlayedNote>> notes; // per instrument, in time order
    double seconds = 0;                         // the form's length, without the tail
};

// Plays the form of a score through: every section's parts, turned into
// notes. Patterns are played with slight, fixed variations of timing and
// force that come from the title, so they do not sound mechanical and yet
// render the same each time.
Performance Arrange(const Score& score);
