#include "AdvanceImage.h"
#include "TestFolders.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A program folder with hint pictures and a bird-song folder with pictures
// and their songs. Listed, they are 1 Robin.jpg, 2 SPLASH01.DAT,
// 3 SPLASH02.DAT.
class AdvanceImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"SPLASH01.DAT", "SPLASH02.DAT"})
            ASSERT_TRUE(WriteFileBytes(program() + "/" + name, "BM"));
        ASSERT_TRUE(WriteFileBytes(birds() + "/Robin.jpg", "jpg"));
        ASSERT_TRUE(WriteFileBytes(birds() + "/Robin.wav", "RIFF"));
    }

    QString program() const { return dir.path() + "/program"; }
    QString birds() const { return dir.path() + "/birds"; }

    // The order given as image numbers at positions 1, 2, ...
    int16_t advance(const std::vector<int16_t>& order, int16_t current, int16_t count = -1)
    {
        std::array<int16_t, 129> sequence{};
        for (size_t i = 0; i < order.size(); ++i)
            sequence[i + 1] = order[i];
        const auto n = count < 0 ? static_cast<int16_t>(order.size()) : count;
        return AdvanceImage(program(), birds(), sequence, n, current);
    }

    QTemporaryDir dir;
};

TEST_F(AdvanceImageTest, MovesToTheNextPositionAndWrapsAround)
{
    struct Case
    {
        int16_t current;
        int16_t expected;
    } cases[] = {
        {3, 1},                  // the last position of three wraps to the first
        {1, 2},  {2, 3}, {0, 1}, // before the first message
        {7, 1},                  // beyond the order: every position from the first
        {-2, 1},                 // a damaged value is beyond the order as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(advance({1, 2, 3}, c.current), c.expected);
    }
}

TEST_F(AdvanceImageTest, PassesOverImagesNoLongerOnDisk)
{
    // Image 4 was listed once; image 2's file has gone since the order was
    // saved, which renumbers the list: 1 Robin.jpg, 2 SPLASH02.DAT.
    EXPECT_EQ(advance({4, 1, 2}, 0), 2) << "image 4 lies beyond the list";
    ASSERT_TRUE(QFile::remove(program() + "/SPLASH01.DAT"));
    EXPECT_EQ(advance({3, 3, 2}, 1), 3) << "positions naming image 3 are passed over";
    EXPECT_EQ(advance({3, 1, 3}, 2), 2) << "wraps round to the current position itself";
}

TEST_F(AdvanceImageTest, BirdPictureCountsOnlyWithItsSong)
{
    EXPECT_EQ(advance({3}, 0), 1) << "image 3 is SPLASH02.DAT while Robin.jpg has its song";
    ASSERT_TRUE(QFile::remove(birds() + "/Robin.wav"));
    EXPECT_EQ(advance({3}, 0), 0) << "without its song Robin.jpg is no message: two images remain";
    EXPECT_EQ(advance({3, 1}, 0), 2);
}

TEST_F(AdvanceImageTest, NothingChangesWithoutAnOrderOrAnyFile)
{
    EXPECT_EQ(advance({1, 2, 3}, 2, 0), 2) << "an empty order";
    EXPECT_EQ(advance({9, 8}, 1), 1) << "no position names an image on disk";
    EXPECT_EQ(advance({0, 0}, 0), 0) << "the ends of the list count as no image";
    // A count beyond the capacity of the order reads no further than it.
    std::array<int16_t, 129> full{};
    full.fill(2);
    EXPECT_EQ(AdvanceImage(program(), birds(), full, 500, 128), 1);
}

} // namespace
