#pragma once

#include "LibraryContext.h"

#include <QString>

#include <cstdint>

// Walks the stretch sequence from the position chosen last, one step
// forward (step > 0) or back (step < 0), to the next stretch that can be
// shown, and returns the path of its freshly extracted clip; index then
// holds its table index, the position becomes CurrentSeq and the settings
// are saved. Returns an empty text (index 0, CurrentSeq unchanged) when
// nothing is to be shown. A forward step while the posture prompt waits
// only ends the prompt.
QString NextStretch(LibraryContext& context, int step, int16_t& index);
