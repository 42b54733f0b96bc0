#pragma once

#include "Syllable.h"

#include <QByteArray>
#include <QByteArrayList>

#include <cstdint>
#include <vector>

// The bird species whose songs can be composed, by their ids.
QByteArrayList SongSpecies();

// The syllables of a species' song, some seconds of its typical phrases
// and pauses, each detail varied a little by the seed; nothing for a
// species not known. The same species and seed always give the same song.
std::vector<Syllable> ComposeSong(const QByteArray& species, uint64_t seed);
