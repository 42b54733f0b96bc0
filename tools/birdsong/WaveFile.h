#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// The bytes of a RIFF WAVE file of 16-bit mono PCM.
QByteArray WaveFileBytes(const std::vector<int16_t>& samples, int sampleRate);
