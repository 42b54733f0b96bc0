#pragma once

#include "TestFolders.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>
#include <vector>

// Runs the ffmpeg tool quietly; true when it made its output.
inline bool RunFfmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                             QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y")} +
                     arguments);
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

inline bool FfmpegHasEncoder(const QString& name)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")});
    if (!ffmpeg.waitForFinished(30000))
        return false;
    const QString listing = QString::fromUtf8(ffmpeg.readAllStandardOutput());
    return listing.contains(QLatin1Char(' ') + name + QLatin1Char(' '));
}

// A square wave of the given level on both channels, 44100 Hz stereo: every
// sample is +level or -level, so a level heard tells which sound played.
inline QByteArray SquareWavePcm(double seconds, int16_t level, int period = 100)
{
    const int frames = static_cast<int>(seconds * 44100 + 0.5);
    QByteArray pcm(frames * 4, Qt::Uninitialized);
    auto* samples = reinterpret_cast<int16_t*>(pcm.data());
    for (int i = 0; i < frames; ++i) {
        const int16_t value = (i % period) < period / 2 ? level : static_cast<int16_t>(-level);
        samples[2 * i] = qToLittleEndian(value);
        samples[2 * i + 1] = qToLittleEndian(value);
    }
    return pcm;
}

// A 16-bit PCM WAV file.
inline bool WriteWav(const QString& path, const QByteArray& pcm, int rate = 44100, int channels = 2)
{
    auto le32 = [](uint32_t v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le16 = [](uint16_t v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray file = "RIFF" + le32(36 + static_cast<uint32_t>(pcm.size())) + "WAVE";
    file += "fmt " + le32(16) + le16(1) + le16(static_cast<uint16_t>(channels)) +
            le32(static_cast<uint32_t>(rate)) + le32(static_cast<uint32_t>(rate * channels * 2)) +
            le16(static_cast<uint16_t>(channels * 2)) + le16(16);
    file += "data" + le32(static_cast<uint32_t>(pcm.size())) + pcm;
    return WriteFileBytes(path, file);
}

inline bool WriteSquareWav(const QString& path, double seconds, int16_t level)
{
    return WriteWav(path, SquareWavePcm(seconds, level));
}

// What SDL's disk output wrote: 44100 Hz stereo 16-bit samples.
struct Heard
{
    std::vector<int16_t> left;
    std::vector<int16_t> right;

    static Heard fromFile(const QString& path)
    {
        Heard heard;
        const QByteArray bytes = ReadFileBytes(path);
        const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
        const qsizetype frames = bytes.size() / 4;
        heard.left.reserve(static_cast<size_t>(frames));
        heard.right.reserve(static_cast<size_t>(frames));
        for (qsizetype i = 0; i < frames; ++i) {
            heard.left.push_back(qFromLittleEndian(samples[2 * i]));
            heard.right.push_back(qFromLittleEndian(samples[2 * i + 1]));
        }
        return heard;
    }

    // How many left samples are exactly +-level.
    size_t countLevel(int level) const
    {
        size_t count = 0;
        for (int16_t s : left)
            count += std::abs(s) == level ? 1 : 0;
        return count;
    }

    // The index of the first or last left sample at exactly +-level; -1 none.
    long firstAt(int level) const
    {
        for (size_t i = 0; i < left.size(); ++i) {
            if (std::abs(left[i]) == level)
                return static_cast<long>(i);
        }
        return -1;
    }
    long lastAt(int level) const
    {
        for (size_t i = left.size(); i-- > 0;) {
            if (std::abs(left[i]) == level)
                return static_cast<long>(i);
        }
        return -1;
    }

    // Mean absolute level of the left channel in windows of `frames`.
    std::vector<double> levels(size_t frames = 2205) const
    {
        std::vector<double> result;
        for (size_t start = 0; start + frames <= left.size(); start += frames) {
            double sum = 0;
            for (size_t i = start; i < start + frames; ++i)
                sum += std::abs(static_cast<double>(left[i]));
            result.push_back(sum / static_cast<double>(frames));
        }
        return result;
    }

    // The number of silent frames at the end.
    size_t trailingSilence() const
    {
        size_t count = 0;
        for (size_t i = left.size(); i-- > 0 && left[i] == 0 && right[i] == 0;)
            ++count;
        return count;
    }
};
