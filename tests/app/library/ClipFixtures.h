#pragma once

#include "../sound/SoundFixtures.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <set>
#include <vector>

// Clips whose frames tell their own number: the upper half of frame n has
// the grey level 16 (n + 1), the lower half is black (so a picture upside
// down is seen). Up to 14 frames.
constexpr int kGreyStep = 16;

// Makes such a clip with the ffmpeg tool and the given encoder arguments.
inline QString MakeNumberedClip(const QString& path, const QStringList& encoder, int frames = 12,
                                int fps = 10, QSize size = QSize(64, 48))
{
    const QString grey = QStringLiteral("if(lt(Y\\,H/2)\\,(N+1)*%1\\,0)").arg(kGreyStep);
    const QString source = QStringLiteral("color=c=black:s=%1x%2:r=%3,format=gbrp,geq=r='%4':g='%4':b='%4'")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(fps)
                               .arg(grey);
    const bool made =
        RunFfmpeg(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source,
                              QStringLiteral("-frames:v"), QString::number(frames)} +
                  encoder + QStringList{path});
    return made ? path : QString();
}

inline QByteArray le32(uint32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray le16(uint16_t v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray riffChunk(const char* fourcc, const QByteArray& data)
{
    QByteArray chunk = QByteArray(fourcc, 4) + le32(static_cast<uint32_t>(data.size())) + data;
    if (data.size() % 2)
        chunk += '\0';
    return chunk;
}

inline QByteArray riffList(const char* type, const QByteArray& content)
{
    return "LIST" + le32(static_cast<uint32_t>(content.size() + 4)) + QByteArray(type, 4) + content;
}

// One 8-bit picture as MS RLE (BI_RLE8): rows bottom-up, runs of equal
// palette indexes, end-of-line and end-of-bitmap marks.
inline QByteArray EncodeRle8(const std::vector<uint8_t>& pixels, int width, int height)
{
    QByteArray out;
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * width;
        int x = 0;
        while (x < width) {
            int run = 1;
            while (x + run < width && run < 255 && row[x + run] == row[x])
                ++run;
            out += static_cast<char>(run);
            out += static_cast<char>(row[x]);
            x += run;
        }
        out += QByteArray("\0\0", 2); // end of line
    }
    out += QByteArray("\0\1", 2); // end of bitmap
    return out;
}

// A numbered clip as an MS RLE AVI with a grey palette, written by hand.
// The frames in `empty` are written as empty chunks, which repeat the
// picture before them.
inline bool WriteNumberedRleClip(const QString& path, int frames = 12, int fps = 10, int width = 64,
                                 int height = 48, const std::set<int>& empty = {})
{
    QByteArray movi;
    QByteArray index;
    uint32_t offset = 4; // from the "movi" type
    for (int n = 0; n < frames; ++n) {
        QByteArray data;
        if (!empty.count(n)) {
            std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
            for (int y = 0; y < height / 2; ++y)
                std::fill_n(pixels.begin() + static_cast<long>(y) * width, width,
                            static_cast<uint8_t>((n + 1) * kGreyStep));
            data = EncodeRle8(pixels, width, height);
        }
        const QByteArray chunk = riffChunk("00dc", data);
        index += "00dc" + le32(data.isEmpty() ? 0 : 0x10) + le32(offset) +
                 le32(static_cast<uint32_t>(data.size()));
        offset += static_cast<uint32_t>(chunk.size());
        movi += chunk;
    }
    QByteArray avih = le32(static_cast<uint32_t>(1000000 / fps)) + le32(0) + le32(0) + le32(0x10) +
                      le32(static_cast<uint32_t>(frames)) + le32(0) + le32(1) + le32(0) +
                      le32(static_cast<uint32_t>(width)) + le32(static_cast<uint32_t>(height)) +
                      QByteArray(16, '\0');
    QByteArray strh = QByteArray("vids") + QByteArray(4, '\0') + le32(0) + le16(0) + le16(0) + le32(0) +
                      le32(1) + le32(static_cast<uint32_t>(fps)) + le32(0) +
                      le32(static_cast<uint32_t>(frames)) + le32(0) + le32(0xFFFFFFFFu) + le32(0) + le16(0) +
                      le16(0) + le16(static_cast<uint16_t>(width)) + le16(static_cast<uint16_t>(height));
    QByteArray strf = le32(40) + le32(static_cast<uint32_t>(width)) + le32(static_cast<uint32_t>(height)) +
                      le16(1) + le16(8) + le32(1) /* BI_RLE8 */ + le32(0) + le32(0) + le32(0) + le32(256) +
                      le32(0);
    for (int i = 0; i < 256; ++i)
        strf += QByteArray(3, static_cast<char>(i)) + QByteArray(1, '\0');
    const QByteArray header =
        riffList("hdrl", riffChunk("avih", avih) +
                             riffList("strl", riffChunk("strh", strh) + riffChunk("strf", strf)));
    const QByteArray body = header + riffList("movi", movi) + riffChunk("idx1", index);
    return WriteFileBytes(path, "RIFF" + le32(static_cast<uint32_t>(body.size() + 4)) + "AVI " + body);
}

// The frame number a picture of a numbered clip shows (read in the middle
// of its upper half), or -1 when its lower half is not black.
inline int NumberShown(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    const QPoint top(picture.width() / 2, picture.height() / 4);
    const QPoint bottom(picture.width() / 2, picture.height() * 3 / 4);
    if (qGray(picture.pixel(bottom)) > kGreyStep / 2)
        return -1;
    return static_cast<int>(std::lround(qGray(picture.pixel(top)) / double(kGreyStep))) - 1;
}
