#pragma once

#include "StretchRecord.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

struct Settings;

// Layout of a stretch data file: a scrambled title and instruction block,
// a plain little-endian duration, then the AVI clip to the end of the file.
inline constexpr int kStretchTitleSize = 64;
inline constexpr int kStretchInstructionsSize = 1024;
inline constexpr int kStretchDurationSize = 4;
inline constexpr int kStretchHeaderSize = kStretchTitleSize + kStretchInstructionsSize + kStretchDurationSize;
// The clip starts right after the header.
inline constexpr int kStretchClipOffset = kStretchHeaderSize;
// Stretch numbers are two digits in the file name.
inline constexpr int kMaxStretchNumber = 99;

// Reads an integer from the defaults file: section, key, the value given
// when the key is missing. Bound by the caller to the profile functions.
using ReadProfileInt = std::function<int(const QString& section, const QString& key, int defaultValue)>;

// The data file of stretch number n (1 to 99): the folder, then "KELVRA",
// n as two digits, ".dat".
QString StretchFileName(const QString& programFolder, int number);

// Fills the table with the header of every stretch data file in the program
// folder, in increasing order of number, from element 1 on; every other
// element is left empty. A file that cannot be read or is shorter than its
// header is named on stderr and takes no element. Sets NumStretchesOnDisk
// and returns the count. readProfileInt may be empty: then no pause length
// is overridden from the defaults file.
int16_t LoadStretchLibrary(const QString& programFolder, StretchTable& Stretches, Settings& settings,
                           const ReadProfileInt& readProfileInt);

// Takes the title, the instructions (both unscrambled) and the duration
// from the first kStretchHeaderSize bytes of a stretch data file; false
// when there are fewer.
bool ParseStretchHeader(const QByteArray& header, StretchRecord& record);

// Splits the unscrambled instruction block of a record into the
// instructions and the attributes (standing, pause frames, pause length),
// then lets the defaults file's "PauseAni" section override the pause
// length of stretch number.
void ParseStretchAttributes(int number, StretchRecord& record, const ReadProfileInt& readProfileInt);
