#pragma once

#include "SoundContext.h"

#include <cstdint>

// The music list's playing order: SoundList entries 1..64, packed from
// entry 1, CurrentSound the one chosen last (0 none).

// The number of the next playable entry after CurrentSound (a missing file
// is passed over; past the end of the list the search goes on at entry 1);
// 0 when there is none other than the current one.
int16_t FindNextSong(const SoundContext& sound);

// Makes the next playable song current, saves the settings and plays it;
// with no other song the current one starts again from its beginning.
void PlayNextSong(SoundContext& sound);

// Plays the entry CurrentSound (entry 1 when CurrentSound is outside 1..64)
// from its beginning, with the entry's loop flag.
void PlayCurrentSong(SoundContext& sound);
