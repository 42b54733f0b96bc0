/*
 * Draws birds directly through the library calls, without the program around them. The bundled
 * list supplies ids and names, LookOf turns an id into a look, and MakeBirdPicture paints the
 * picture that MakeBirdPreview then shrinks. The pictures are compared by pixel counts and
 * averages instead of stored images, so small changes in drawing do not break the tests.
 */
#include "BirdLook.h"
#include "BirdPicture.h"
#include "EntryFile.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

namespace {

QString sourceFolder()
{
    // A folder named at run time wins; the path compiled in serves when that one is empty.
    const QString named = SourceFolder();
    return named.isEmpty() ? QStringLiteral(KELVARA_TEST_SOURCE_DIR) : named;
}

// The share of pixels in a rectangle that differ between two pictures.
double changedShare(const QImage& a, const QImage& b, const QRect& area)
{
    // QRect's bottom and right are the last row and column inside it, hence the <= in both loops.
    // The area must lie within both pictures and must not be empty, because its size is the
    // divisor.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return static_cast<double>(count) / (area.width() * area.height());
}

TEST(BundledBirds, EveryBirdHasANameALookAndAPictureOfItsOwn)
{
    QString error;
    const auto birds = ParseContentEntries(
        ReadFileBytes(sourceFolder() + QStringLiteral("/content/birds/birds.txt")), &error);
    ASSERT_TRUE(birds) << error.toStdString();
    EXPECT_GE(birds->size(), 6);
    QList<QImage> pictures;
    for (const ContentEntry& bird : *birds) {
        SCOPED_TRACE(bird.id.toStdString());
        EXPECT_FALSE(bird.values.value("name").isEmpty());
        const auto look = LookOf(bird.id);
        // Must stop the test when there is no look, since it is dereferenced just below.
        ASSERT_TRUE(look);
        const QImage picture =
            MakeBirdPicture(bird.id, *look, bird.values.value("name"), bird.values.value("latin"));
        EXPECT_EQ(picture.size(), QSize(480, 360));
        // Each picture meets those made before it, so every pair is compared once, and more than
        // half of the pixels must differ.
        for (const QImage& other : pictures)
            EXPECT_GT(changedShare(picture, other, picture.rect()), 0.5);
        pictures.append(picture);
    }
}

TEST(BirdPicture, ShowsTheBirdLargeAndItsPreviewIsTheSameScene)
{
    const auto robin = LookOf("robin");
    ASSERT_TRUE(robin);
    const QImage picture =
        MakeBirdPicture("robin", *robin, QStringLiteral("Robin"), QStringLiteral("Erithacus rubecula"));
    // The robin's orange breast takes a good part of the middle of the picture.
    int orange = 0;
    // Looks at the middle 240 by 180 pixels, 43200 in all; the 2500 asked for are about 6 percent
    // of them.
    for (int y = 90; y < 270; ++y) {
        for (int x = 120; x < 360; ++x) {
            const QColor c = picture.pixelColor(x, y);
            orange += c.red() > 200 && c.green() > 80 && c.green() < 130 && c.blue() < 80;
        }
    }
    EXPECT_GT(orange, 2500);

    const QImage preview = MakeBirdPreview(picture);
    EXPECT_EQ(preview.size(), QSize(160, 120));
    EXPECT_EQ(preview.format(), QImage::Format_RGB888);
    // Brings the 160 by 120 preview back to 480 by 360 so that pixels can be compared place by
    // place.
    const QImage back = preview.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double difference = 0;
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4)
            difference += std::abs(qGray(picture.pixel(x, y)) - qGray(back.pixel(x, y)));
    }
    // Every fourth pixel in each direction makes 120 x 90 = 10800 samples. Their mean grey
    // difference may reach just under 12 of 255, which leaves room for the detail lost in
    // shrinking.
    EXPECT_LT(difference / ((picture.width() / 4) * (picture.height() / 4)), 12.0);

    EXPECT_FALSE(LookOf("dodo"));
    EXPECT_TRUE(BirdSpecies().contains("robin"));
}

} // namespace
