/*
 * Checks the messages that ship in the built program folder: hint bitmaps, and birds with a
 * picture, a preview bitmap and a song. The test lists the names through the program's own
 * ListMessageImages, sorts them by IsJpgName, and measures the files with the helpers above it.
 * Songs are decoded in full, so that the length GetMediaLength reports can be held against the
 * sound that is really there.
 */
#include "AudioDecoder.h"
#include "Clock.h"
#include "MediaLength.h"
#include "MessageFiles.h"
#include "MessageImages.h"
#include "SdlSoundDevice.h"
#include "Settings.h"
#include "SoundContext.h"
#include "TestFolders.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct Decoded
{
    // The defaults are also the result for a song that cannot be opened; 0 seconds then fails the
    // test's lower limit.
    double seconds = 0;
    double peakDbfs = -200;
};

// Decodes a song to its end with the program's own decoder.
Decoded decodeSong(const QString& path)
{
    AudioDecoder decoder;
    if (!decoder.open(path))
        return {};
    std::vector<int16_t> buffer(4096 * AudioDecoder::kChannels);
    long frames = 0;
    int peak = 0;
    // read() counts frames, not samples, so the buffer holds 4096 times the channel count. A
    // result of 0 or less ends the loop.
    for (int got = decoder.read(buffer.data(), 4096); got > 0; got = decoder.read(buffer.data(), 4096)) {
        frames += got;
        for (int i = 0; i < got * AudioDecoder::kChannels; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(buffer[static_cast<std::size_t>(i)])));
    }
    // A peak of 16384 gives 20 * log10(0.5), about -6 dBFS. Silence has no logarithm, hence the
    // fixed -200.
    return {static_cast<double>(frames) / AudioDecoder::kSampleRate,
            peak > 0 ? 20 * std::log10(peak / 32768.0) : -200};
}

// A whole bitmap: as long as its header says, and as its rows need.
bool isCompleteBitmap(const QByteArray& bytes, QSize size)
{
    if (bytes.size() < 54 || !bytes.startsWith("BM"))
        return false;
    // Bitmap rows are filled up to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes
    // 16, a width of 160 takes exactly 480.
    const qsizetype rowBytes = (size.width() * 3 + 3) / 4 * 4;
    return qFromLittleEndian<quint32>(bytes.constData() + 2) == static_cast<quint32>(bytes.size()) &&
           qFromLittleEndian<quint16>(bytes.constData() + 28) == 24 &&
           bytes.size() >= 54 + rowBytes * size.height();
}

QSize pictureSize(const QString& path, QByteArray* format)
{
    QImageReader reader(path);
    *format = reader.format();
    // A picture that cannot be decoded gives a null image of size 0 x 0, which fails the caller's
    // comparison.
    const QImage image = reader.read();
    return image.size();
}

TEST(BundledContent, ProgramFolderListsHintsAndBirdsThatShowAndSing)
{
    const QString bin = BuiltProgramFolder();
    const QString birds = QDir(bin).filePath(QStringLiteral("BirdSongs"));
    QStringList names;
    const int count = ListMessageImages(bin, birds, names);
    EXPECT_TRUE(BirdSongsPresent(birds));

    int hints = 0, songs = 0;
    SdlSoundDevice device;
    Settings settings;
    SystemClock clock;
    SoundContext sound{settings, device, clock, bin, {}, {}, {}};
    for (int i = 0; i < count; ++i) {
        const QString name = names.at(i);
        SCOPED_TRACE(name.toStdString());
        QByteArray format;
        if (!IsJpgName(name)) {
            // A hint: a 24-bit Windows bitmap that is its own preview.
            ++hints;
            const QString path = QDir(bin).filePath(name);
            EXPECT_TRUE(isCompleteBitmap(ReadFileBytes(path), QSize(480, 360)));
            EXPECT_EQ(pictureSize(path, &format), QSize(480, 360));
            EXPECT_EQ(format, "bmp");
            continue;
        }
        // A bird: its picture, its preview bitmap and its song.
        const QString picture = QDir(birds).filePath(name);
        EXPECT_EQ(pictureSize(picture, &format), QSize(480, 360));
        EXPECT_EQ(format, "jpeg");
        // A JPEG stream ends with the marker FF D9, which a file cut short lacks.
        EXPECT_TRUE(ReadFileBytes(picture).endsWith("\xFF\xD9")) << "the picture is complete";
        const QString preview = QDir(birds).filePath(StripExtension(name) + QStringLiteral(".bmp"));
        EXPECT_TRUE(isCompleteBitmap(ReadFileBytes(preview), QSize(160, 120)));
        EXPECT_EQ(pictureSize(preview, &format), QSize(160, 120));
        const QString song = SoundFileFor(picture);
        ASSERT_TRUE(QFileInfo::exists(song));
        const Decoded decoded = decodeSong(song);
        EXPECT_GE(decoded.seconds, 5.0);
        EXPECT_LE(decoded.seconds, 15.0);
        // The two limits on the peak match sample values of roughly 8231 and 29204 out of 32768.
        EXPECT_LT(decoded.peakDbfs, -1.0);
        EXPECT_GT(decoded.peakDbfs, -12.0) << "clearly heard";
        // In milliseconds, so a song of 5.2 seconds may be reported as 5050 to 5350.
        const int32_t length = GetMediaLength(sound, song);
        EXPECT_NEAR(length, decoded.seconds * 1000, 150);
        ++songs;
    }
    // Without minimum counts an empty listing would pass, as the loop would check nothing.
    EXPECT_GE(hints, 12);
    EXPECT_GE(songs, 6);
    EXPECT_EQ(count, hints + songs);
}

} // namespace
