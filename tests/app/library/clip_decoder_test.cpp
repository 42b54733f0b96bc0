#include "ClipDecoder.h"
#include "PlantedFiles.h"
#include "TestFolders.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

QString corpusClip(const char* name)
{
    return SourceFolder() + QStringLiteral("/fuzz/corpus/clip_decoder/") + QLatin1String(name);
}

// A clip of one 15000x15000 picture took seconds per frame and gigabytes:
// a clip that announces pictures beyond the limit is refused at open, and
// a picture whose own header names more pixels than the clip announced is
// passed over before it is decoded.
TEST(ClipDecoder, PicturesBeyondTheLimitAreRefusedBeforeDecoding)
{
    ClipDecoder decoder;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(decoder.open(corpusClip("frame-15000.avi")));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("pictures of 15000x15000 are larger than 4096x4096"), std::string::npos) << said;

    ASSERT_TRUE(decoder.open(corpusClip("frame-15000-header-16.avi")));
    EXPECT_EQ(decoder.frameSize(), QSize(16, 16));
    QImage image;
    int64_t number = 0;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(decoder.next(image, number));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(image.isNull());

    ASSERT_TRUE(decoder.open(corpusClip("mjpeg-16x16.avi")));
    ASSERT_TRUE(decoder.next(image, number));
    EXPECT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(number, 0);
}

TEST(ClipDecoder, AFifoIsNotOpened)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("clip.avi"));
    ASSERT_TRUE(MakeFifo(fifo));
    ClipDecoder decoder;
    EXPECT_FALSE(decoder.open(fifo));
}

} // namespace
