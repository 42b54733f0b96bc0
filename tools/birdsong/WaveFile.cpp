/*
 * Assembles a WAV file in memory: a 44-byte header, then the samples, every integer stored
 * little-endian whatever the host's byte order.
 */
#include "WaveFile.h"

#include <QtEndian>

namespace {

void put32(QByteArray& out, uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void put16(QByteArray& out, uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

QByteArray WaveFileBytes(const std::vector<int16_t>& samples, int sampleRate)
{
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2);
    QByteArray out;
    out.reserve(static_cast<qsizetype>(44 + dataSize));
    out.append("RIFF");
    // This size leaves out the RIFF tag and itself: 44 - 8 = 36 bytes of header plus the samples.
    put32(out, 36 + dataSize);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, two for each mono sample: 44100 Hz gives 88200.
    put32(out, static_cast<uint32_t>(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, dataSize);
    for (const int16_t sample : samples)
        put16(out, static_cast<uint16_t>(sample));
    return out;
}
