#pragma once

#include <QString>

#include <cstdint>
#include <span>

// The next message of the order whose picture file exists, as a position
// in the order. splashSequence holds the image numbers of the order at
// positions 1..splashSequenceCount (element 0 unused). The positions after
// currentImageSeq are tried in turn, wrapping from the last to the first
// and ending with currentImageSeq itself; when currentImageSeq lies outside
// the order every position is tried once from the first. An image number
// outside the list of message images is passed over. A bird picture is
// looked for in the bird-song folder, a hint picture in the program folder.
// Returns currentImageSeq unchanged when the order is empty or no file of
// it exists.
int16_t AdvanceImage(const QString& programFolder, const QString& birdSongsDirectory,
                     std::span<const int16_t> splashSequence, int16_t splashSequenceCount,
                     int16_t currentImageSeq);
