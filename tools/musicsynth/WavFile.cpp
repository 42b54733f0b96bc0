/*
 * Carries a finished mix to disk: the floats are rounded to interleaved 16-bit samples, these get
 * a 44-byte header, and the bytes are stored in one go. The left-right order made in the first
 * step is what the header declares in the second, so the two have to change together.
 */
#include "WavFile.h"

#include "Random.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>

std::vector<int16_t> ToPcm16(const StereoBuffer& mix, uint64_t seed)
{
    Noise noise(seed);
    std::vector<int16_t> samples(2 * mix.frames());
    for (size_t i = 0; i < mix.frames(); ++i) {
        for (int side = 0; side < 2; ++side) {
            const float value = side == 0 ? mix.left[i] : mix.right[i];
            const double dither = 0.5 * (noise.next() + noise.next()); // one step wide, triangular
            const double scaled = std::round(value * 32767.0 + dither);
            // Clamping comes before the cast because a double outside the 16-bit range has no
            // defined conversion. A value of 1.0 with a dither of 0.5 already rounds to 32768 and
            // is held at 32767.
            samples[2 * i + static_cast<size_t>(side)] =
                static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
        }
    }
    return samples;
}

QByteArray WavBytes(const std::vector<int16_t>& samples)
{
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(44 + dataBytes));
    const auto put32 = [&bytes](uint32_t value) {
        char raw[4];
        qToLittleEndian(value, raw);
        bytes.append(raw, 4);
    };
    const auto put16 = [&bytes](uint16_t value) {
        char raw[2];
        qToLittleEndian(value, raw);
        bytes.append(raw, 2);
    };
    bytes.append("RIFF");
    // This size counts what follows it: the 44 header bytes less the first 8, plus the data. One
    // stereo frame gives 36 + 4 = 40.
    put32(36 + dataBytes);
    bytes.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(2);
    put32(kSampleRate);
    put32(kSampleRate * 4);
    put16(4);
    put16(16);
    bytes.append("data");
    put32(dataBytes);
    const qsizetype header = bytes.size();
    bytes.resize(header + static_cast<qsizetype>(dataBytes));
    qToLittleEndian<int16_t>(samples.data(), static_cast<qsizetype>(samples.size()), bytes.data() + header);
    return bytes;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
