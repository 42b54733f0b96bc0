#pragma once

#include "Audio.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Turns a mix (full scale 1.0) into interleaved 16-bit samples. A faint
// triangular dither from a fixed seed keeps quiet endings smooth instead
// of grainy, and the same mix always gives the same samples.
std::vector<int16_t> ToPcm16(const StereoBuffer& mix, uint64_t seed);

// A 44100 Hz stereo 16-bit PCM WAV file of interleaved samples.
QByteArray WavBytes(const std::vector<int16_t>& samples);

// Writes the file under a temporary name and renames it, so a half-written
// file never stands under the real name; false with a message on failure.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error);
