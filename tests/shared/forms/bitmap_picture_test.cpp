/*
 * Checks that LoadBitmapPicture decodes whole bitmaps whatever the file is called, and answers
 * everything else with a null image. The inputs are made in memory by Qt's own BMP writer, then
 * cut short or patched in single header fields, and written to a temporary folder that each test
 * gets anew. The header fields used are the pixel offset at byte 10, width at 18, height at 22 and
 * bits per pixel at 28.
 */
#include "BitmapPicture.h"
#include "TestFolders.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray bitmapBytes(QSize size, QImage::Format format = QImage::Format_RGB888)
{
    QImage image(size, format);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes;
}

// Takes the bytes by value, so the caller's bitmap stays whole and can be patched again for the
// next case. The offset plus the size of T must lie within the bytes; T decides how many are
// overwritten.
template <typename T> QByteArray patched(QByteArray bytes, int offset, T value)
{
    qToLittleEndian<T>(value, bytes.data() + offset);
    return bytes;
}

class BitmapPictureTest : public ::testing::Test
{
protected:
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QLatin1String(name));
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(BitmapPictureTest, ReadsBitmapsWhateverTheirName)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        // Always positive: the top-down case stores -30 as its height, yet the picture is 30 high.
        // In the odd case a row of 33 pixels takes 99 bytes and is padded to 100.
        QSize expected;
    } cases[] = {
        {"KELVRA01.bmp", bitmapBytes({320, 240}), {320, 240}},
        {"SPLASH01.DAT", bitmapBytes({120, 80}), {120, 80}},
        {"odd-rows.bmp", bitmapBytes({33, 7}), {33, 7}},
        {"palette.bmp", bitmapBytes({17, 9}, QImage::Format_Indexed8), {17, 9}},
        {"top-down.bmp", patched<int32_t>(bitmapBytes({40, 30}), 22, -30), {40, 30}},
    };
    for (const Case& c : cases) {
        const QImage image = LoadBitmapPicture(write(c.name, c.bytes));
        EXPECT_EQ(image.size(), c.expected) << c.name;
    }
}

TEST_F(BitmapPictureTest, NothingThatIsNotAWholeBitmapIsDecoded)
{
    const QByteArray good = bitmapBytes({320, 240});
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(50, 50, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    // Each patched case spoils one claim of an otherwise good file. Cutting at 54 bytes leaves
    // just the two headers, 14 + 40 bytes, with no pixels behind them.
    struct Case
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.bmp", {}},
        {"short.bmp", "BM"},
        {"text.bmp", "This is not a picture.\n"},
        {"picture.bmp", png},
        {"truncated.bmp", good.left(good.size() - 100)},
        {"header-only.bmp", good.left(54)},
        {"pixels-beyond-the-end.bmp", patched<uint32_t>(good, 10, 0x7fffffff)},
        // 100000 x 100000 claimed by a file of a few hundred kilobytes
        {"huge.bmp", patched<int32_t>(patched<int32_t>(good, 18, 100000), 22, 100000)},
        {"no-width.bmp", patched<int32_t>(good, 18, 0)},
        {"negative-width.bmp", patched<int32_t>(good, 18, -320)},
        {"no-bits.bmp", patched<uint16_t>(good, 28, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(LoadBitmapPicture(write(c.name, c.bytes)).isNull()) << c.name;
    }
    EXPECT_TRUE(LoadBitmapPicture(dir.filePath(QStringLiteral("missing.bmp"))).isNull());
    EXPECT_TRUE(LoadBitmapPicture(dir.path()).isNull()) << "a folder";
}

TEST_F(BitmapPictureTest, APipeIsNotWaitedFor)
{
    // Opening a pipe without a writer would block for ever.
    const QString pipe = dir.filePath(QStringLiteral("pipe.bmp"));
    // The owner may read the pipe, so the refusal has to come from the kind of file and not from
    // its permissions.
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    EXPECT_TRUE(LoadBitmapPicture(pipe).isNull());
}

TEST_F(BitmapPictureTest, ThePixelLimitIsTheCallers)
{
    const QString path = write("wide.bmp", bitmapBytes({300, 200}));
    // The limit is inclusive: 60000 pixels pass a limit of 60000 and fail one of 59999.
    EXPECT_FALSE(LoadBitmapPicture(path, 300 * 200).isNull());
    EXPECT_TRUE(LoadBitmapPicture(path, 300 * 200 - 1).isNull());
}
