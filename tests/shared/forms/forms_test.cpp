/*
 * Checks the placing of windows, the reading of check boxes and options, the reading of bitmap
 * sizes from file headers, and the report on the display. Positions are worked out in twips, 1440
 * to the inch, and turned into pixels only when a real window is moved. The arithmetic is tested
 * on plain sizes first, so a failure with the real window points to the conversion or the move.
 */
#include "FormHelpers.h"
#include "FormPlacement.h"
#include "Twips.h"

#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWidget>
#include <QtEndian>

#include <gtest/gtest.h>

#include "TestFolders.h"

TEST(FormPlacement, CentredPositionHalvesTowardZero)
{
    // Each axis is (screen - window) / 2 with the fraction cut off. For the window 16001 wide,
    // -641 / 2 gives -320, where rounding down would give -321.
    struct Case
    {
        QSize screen, window;
        QPoint expected;
    } cases[] = {
        {{15360, 11520}, {6000, 3000}, {4680, 4260}},
        {{15360, 11520}, {6001, 3001}, {4679, 4259}}, // half of 9359 is cut to 4679
        {{15360, 11520}, {16001, 11520}, {-320, 0}},  // larger than the screen
        {{15360, 11520}, {15361, 11521}, {0, 0}},     // -1 / 2 rounds toward zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(CenteredPosition(c.screen, c.window), c.expected) << c.window.width();
}

TEST(FormPlacement, LowerRightLeavesAThirdOfAnInch)
{
    // 480 twips stay free on both sides: 15360 - 3000 - 480 = 11880 and 11520 - 2000 - 480 = 9040.
    EXPECT_EQ(LowerRightPosition({15360, 11520}, {3000, 2000}), QPoint(11880, 9040));
}

TEST(FormPlacement, CenterFormMovesARealWindow)
{
    QWidget window;
    window.resize(400, 200);
    CenterForm(&window);
    const QSize screen = ScreenSizeTwips(&window);
    const QPoint expected = CenteredPosition(screen, WindowSizeTwips(&window));
    // The corner of the frame is compared, because the window's own geometry leaves out its title
    // bar and borders.
    EXPECT_EQ(window.frameGeometry().topLeft(),
              QPoint(TwipsToPixels(expected.x()), TwipsToPixels(expected.y())));
    EXPECT_EQ(window.size(), QSize(400, 200)) << "placing never resizes";
}

TEST(FormHelpers, IsCheckedReadsTickedGreyedAndOptions)
{
    QCheckBox box;
    box.setTristate(true);
    box.setCheckState(Qt::Unchecked);
    EXPECT_FALSE(IsChecked(&box));
    box.setCheckState(Qt::PartiallyChecked);
    EXPECT_TRUE(IsChecked(&box)) << "greyed reads as set";
    box.setCheckState(Qt::Checked);
    EXPECT_TRUE(IsChecked(&box));
    QRadioButton option;
    EXPECT_FALSE(IsChecked(&option));
    option.setChecked(true);
    EXPECT_TRUE(IsChecked(&option));
    EXPECT_FALSE(IsChecked(nullptr));
}

TEST(FormHelpers, ReadBitmapSizeOfRealFiles)
{
    QTemporaryDir dir;
    const QString bottomUp = dir.filePath("wide.bmp");
    ASSERT_TRUE(QImage(640, 480, QImage::Format_RGB32).save(bottomUp, "BMP"));
    int32_t w = 0, h = 0;
    ASSERT_TRUE(ReadBitmapSize(bottomUp, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);

    // A top-down bitmap stores its height negated.
    QByteArray bytes = ReadFileBytes(bottomUp);
    // Only the height field at byte 22 changes. The reader must hand the sign on, so callers have
    // to expect a negative height.
    qToLittleEndian<int32_t>(-480, bytes.data() + 22);
    const QString topDown = dir.filePath("topdown.bmp");
    ASSERT_TRUE(WriteFileBytes(topDown, bytes));
    ASSERT_TRUE(ReadBitmapSize(topDown, w, h));
    EXPECT_EQ(h, -480);

    const QString jpeg = dir.filePath("photo.jpg");
    ASSERT_TRUE(QImage(32, 16, QImage::Format_RGB32).save(jpeg, "JPG"));
    // Values no file here has, so that a failed read that still writes to its outputs is noticed.
    w = 7;
    h = 9;
    EXPECT_FALSE(ReadBitmapSize(jpeg, w, h));
    EXPECT_EQ(w, 7) << "sizes untouched";
    EXPECT_EQ(h, 9);

    const QString shortFile = dir.filePath("short.bmp");
    // Begins with the mark of a bitmap but ends long before the width and height.
    ASSERT_TRUE(WriteFileBytes(shortFile, "BM\x10\x00"));
    EXPECT_FALSE(ReadBitmapSize(shortFile, w, h));
    EXPECT_FALSE(ReadBitmapSize(dir.filePath("missing.bmp"), w, h));
    EXPECT_EQ(w, 7);
}

TEST(FormHelpers, ScreenCapsReportsTheDisplay)
{
    const ScreenCapabilities caps = ScreenCaps();
    // The colour depth is the product of the two: 8 bits in one plane count the same as 1 bit in
    // each of 8 planes.
    EXPECT_GE(caps.bitsPerPixel * caps.planes, 8);
    EXPECT_GT(caps.widthPixels, 0);
}
