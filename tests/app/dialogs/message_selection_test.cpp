/*
 * Checks the rules behind the message selection and the bird list without opening a window. A
 * picture is known by its number, which is its place in the folder listing counted from 1; list
 * lines carry that number and the settings store it. The tests follow it from the listing through
 * the filter to the lines shown, and from a stored order to lines and back into the settings. The
 * remaining ones derive preview, song and picture names.
 */
#include "BirdSongList.h"
#include "MessageSelection.h"
#include "Settings.h"
#include "TestFolders.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The listing of a program folder holding SPLASH01.DAT and SPLASH02.DAT
// and a bird-song folder holding Robin and blackbird.
const QStringList kNames{"Robin.jpg", "SPLASH01.DAT", "SPLASH02.DAT", "blackbird.jpg"};

// Reduces list lines to their picture numbers, so a whole list can be compared with a short row of
// figures.
std::vector<int> dataOf(const std::vector<OrderEntry>& entries)
{
    std::vector<int> data;
    for (const OrderEntry& entry : entries)
        data.push_back(entry.data);
    return data;
}

// Slot 0 of the stored sequence is unused: with a count of 3 this copies slots 1 to 3.
std::vector<int> storedOrder(const Settings& s)
{
    return {s.SplashSequence.begin() + 1, s.SplashSequence.begin() + 1 + s.SplashSequenceCount};
}

} // namespace

// A filter drops lines but does not renumber the rest: with hints alone the two SPLASH pictures
// keep 2 and 3. A line's text is the file name without its extension, followed by one blank.
TEST(MessageSelectionRules, TheFilterChoosesWhatTheLeftListShows)
{
    struct Case
    {
        int filter;
        std::vector<int> shown;
    } cases[] = {
        {kShowAll, {1, 2, 3, 4}},
        {kShowHints, {2, 3}},
        {kShowBirds, {1, 4}},
        {-1, {1, 2, 3, 4}}, // no option selected counts as all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(dataOf(AvailableImages(kNames, c.filter)), c.shown);
    }
    const std::vector<OrderEntry> all = AvailableImages(kNames, kShowAll);
    EXPECT_EQ(all[0], (OrderEntry{QStringLiteral("Robin "), 1}));
    EXPECT_EQ(all[1], (OrderEntry{QStringLiteral("SPLASH01 "), 2}));
    EXPECT_EQ(all[3], (OrderEntry{QStringLiteral("blackbird "), 4}));
    EXPECT_TRUE(AvailableImages({}, kShowAll).empty());
    EXPECT_TRUE(AvailableImages({"SPLASH01.DAT"}, kShowBirds).empty());
    // A bird picture whose extension is written in capitals is a bird.
    EXPECT_EQ(dataOf(AvailableImages({"OWL.JPG", "SPLASH01.DAT"}, kShowBirds)), std::vector<int>{1});
}

// Stored values 0 to 2 are the options themselves; 3, -1 and 255 match none and give -1, which
// AvailableImages treats like "all".
TEST(MessageSelectionRules, AStoredFilterSelectsItsOptionOrNone)
{
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, -1}, {-1, -1}, {255, -1}};
    for (const auto& [stored, option] : cases)
        EXPECT_EQ(FilterOptionFor(stored), option) << stored;
}

TEST(MessageSelectionRules, TheStoredOrderEndsAtItsFirstZeroAndKeepsListedPicturesOnly)
{
    struct Case
    {
        const char* what;
        std::vector<int16_t> stored;
        std::vector<int> shown;
    } cases[] = {
        {"in the stored order, twice allowed", {3, 1, 3}, {3, 1, 3}},
        {"the first 0 ends it", {2, 0, 4}, {2}},
        {"numbers beyond the list are left out", {5, 4, 9, 1}, {4, 1}},
        {"negative numbers are left out", {-1, 2}, {2}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings settings;
        for (std::size_t i = 0; i < c.stored.size(); ++i)
            settings.SplashSequence[i + 1] = c.stored[i];
        // The count covers the entries after a 0 too. For {2, 0, 4} it is 3, yet the order read
        // back is {2}, so the 0 ends the order before the count does.
        settings.SplashSequenceCount = static_cast<int16_t>(c.stored.size());
        EXPECT_EQ(dataOf(OrderFromSplashSequence(settings, kNames)), c.shown);
    }
    Settings full;
    // Fills all slots and then clears the unused slot 0. There is no 0 after the 128 entries, so
    // reading has to stop at the end of the array by itself.
    full.SplashSequence.fill(2);
    full.SplashSequence[0] = 0;
    const std::vector<OrderEntry> order = OrderFromSplashSequence(full, kNames);
    EXPECT_EQ(order.size(), 128u) << "a full order ends with its last entry";
    EXPECT_EQ(order.front(), (OrderEntry{QStringLiteral("SPLASH01 "), 2}));
}

TEST(MessageSelectionRules, OkStoresTheOrderTheFilterAndTheCountItWasNumberedAgainst)
{
    Settings settings;
    // Old values in all slots make it visible whether the slots behind the new order are really
    // cleared.
    settings.SplashSequence.fill(7);
    settings.ShowMessagesFilter = 2;
    StoreMessageSelection(settings, {4, 2, 4}, kShowHints, 4);
    EXPECT_EQ(storedOrder(settings), (std::vector<int>{4, 2, 4}));
    EXPECT_EQ(settings.SplashSequence[4], 0) << "the rest is cleared";
    EXPECT_EQ(settings.SplashSequence[128], 0);
    EXPECT_EQ(settings.ShowMessagesFilter, 1);
    EXPECT_EQ(settings.NumSplashImagesOnDisk, 4);

    // An empty order stays empty; no option selected stores "Show All".
    StoreMessageSelection(settings, {}, -1, 6);
    EXPECT_EQ(settings.SplashSequenceCount, 0);
    EXPECT_EQ(settings.SplashSequence[1], 0);
    EXPECT_EQ(settings.ShowMessagesFilter, 0);
    EXPECT_EQ(settings.NumSplashImagesOnDisk, 6);

    // More than the settings hold: the first 128 are kept.
    std::vector<int> long_(130);
    // The numbers repeat 1, 2, 3, 4. Slot 128 takes index 127, and 127 % 4 + 1 is 4; the two
    // entries after it are dropped.
    for (std::size_t i = 0; i < long_.size(); ++i)
        long_[i] = static_cast<int>(i % 4) + 1;
    StoreMessageSelection(settings, long_, kShowAll, 4);
    EXPECT_EQ(settings.SplashSequenceCount, 128);
    EXPECT_EQ(settings.SplashSequence[128], 4);
}

TEST(MessageSelectionRules, PreviewAndSongOfAPicture)
{
    QTemporaryDir birds;
    ASSERT_TRUE(WriteFileBytes(birds.filePath("Robin.jpg"), "jpg"));
    ASSERT_TRUE(WriteFileBytes(birds.filePath("Robin.wma"), "wma"));
    ASSERT_TRUE(WriteFileBytes(birds.filePath("Robin.mp3"), "mp3"));
    const QString program = QStringLiteral("/opt/kelvara");

    // The folder holds no Robin.bmp: the preview name is formed from the picture's name, not
    // looked up.
    EXPECT_EQ(MessagePreviewFile(program, birds.path(), "Robin.jpg"), birds.filePath("Robin.bmp"));
    EXPECT_EQ(MessagePreviewFile(program, birds.path(), "SPLASH01.DAT"), "/opt/kelvara/SPLASH01.DAT")
        << "a hint picture is its own preview";
    // Both a .wma and a .mp3 exist, and the .wma is taken. Wren has no song file, and the answer
    // falls back to a .wav name.
    EXPECT_EQ(MessageSongFile(birds.path(), "Robin.jpg"), birds.filePath("Robin.wma"));
    EXPECT_EQ(MessageSongFile(birds.path(), "Wren.jpg"), birds.filePath("Wren.wav"));
    EXPECT_TRUE(MessageSongFile(birds.path(), "SPLASH01.DAT").isEmpty()) << "a hint has no song";

    EXPECT_EQ(ImageName(kNames, 1), "Robin.jpg");
    EXPECT_EQ(ImageName(kNames, 4), "blackbird.jpg");
    for (int outside : {0, 5, -3})
        EXPECT_TRUE(ImageName(kNames, outside).isEmpty()) << outside;
}

// A name that is no bird picture gets no line but still uses up its number: notes.txt is third, so
// apple carries 4. The extension may be in capitals.
TEST(BirdSongListRules, EachBirdShowsItsNameAndCarriesItsNumber)
{
    const std::vector<OrderEntry> lines =
        BirdListEntries({"Wren.jpg", "Zebra finch.JPG", "notes.txt", "apple.jpg"});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (OrderEntry{QStringLiteral("Wren "), 1}));
    EXPECT_EQ(lines[1], (OrderEntry{QStringLiteral("Zebra finch "), 2}));
    EXPECT_EQ(lines[2], (OrderEntry{QStringLiteral("apple "), 4}))
        << "the number is the place among the names";
    EXPECT_TRUE(BirdListEntries({}).empty());
}
