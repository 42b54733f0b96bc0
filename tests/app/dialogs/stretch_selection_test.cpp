/*
 * Checks the logic behind choosing stretches: which are offered, how a stored sequence becomes an
 * ordered list and back, and how pause lengths are edited apart from the table until they are
 * stored. The fixture puts stretches 1, 2, 5 and 9 in table elements 1 to 4, so mixing up a number
 * with an index shows. Sequences and pause edits refer to stretches by number, and both the table
 * and the stored sequence are filled from element 1.
 */
#include "Settings.h"
#include "StretchSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Frames of 0 mean no pause. The number is padded to two digits in the path, so 5 gives
// /k/KELVRA05.dat, and the title is kept as raw bytes filled with spaces to 64.
StretchRecord stretch(int number, const char* title, int duration, int frame1 = 0, int frame2 = 0,
                      int pause = 0, int defaultPause = 0)
{
    StretchRecord s;
    s.Path = QStringLiteral("/k/KELVRA%1.dat").arg(number, 2, 10, QLatin1Char('0'));
    s.Title = QByteArray(title).leftJustified(64, ' ');
    s.Duration = duration;
    s.Number = static_cast<int16_t>(number);
    s.PauseFrame1 = static_cast<int16_t>(frame1);
    s.PauseFrame2 = static_cast<int16_t>(frame2);
    s.PauseSeconds = static_cast<int16_t>(pause);
    s.DefaultPauseSeconds = static_cast<int16_t>(defaultPause);
    return s;
}

// Numbers 1, 2, 5 and 9 on disk; 2 has a duration of 0 and is not offered;
// 5 and 9 pause.
class StretchSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Stretches[1] = stretch(1, "Neck Roll", 30);
        Stretches[2] = stretch(2, "Broken", 0, 10, 0, 5, 5);
        // The space after \xe9 ends the hex escape. This stretch has only the first pause frame
        // and the next only the second, since either one makes a stretch pausable.
        Stretches[3] = stretch(5, "Caf\xe9 Shoulders", 40, 12, 0, 30, 10);
        Stretches[4] = stretch(9, "Wrists", 20, 0, 80, 6, 6);
        settings.NumStretchesOnDisk = 4;
    }

    // Element 0 is skipped: a SequenceCount of 3 gives elements 1 to 3.
    static std::vector<int> sequence(const Settings& s)
    {
        return {s.Sequence.begin() + 1, s.Sequence.begin() + 1 + s.SequenceCount};
    }

    StretchTable Stretches;
    Settings settings;
};

} // namespace

TEST_F(StretchSelectionTest, AvailableStretchesAreThoseWithADurationInTableOrder)
{
    const std::vector<OrderEntry> available = AvailableStretches(Stretches);
    ASSERT_EQ(available.size(), 3u);
    // One space of the 64-byte padding survives, so the nine letters and spaces of the title come
    // out as ten characters.
    EXPECT_EQ(available[0], (OrderEntry{QStringLiteral("Neck Roll "), 1}));
    EXPECT_EQ(available[1], (OrderEntry{QStringLiteral("Café Shoulders "), 5})) << "titles are Windows-1252";
    EXPECT_EQ(available[2], (OrderEntry{QStringLiteral("Wrists "), 9}));
}

TEST_F(StretchSelectionTest, TheOrderComesFromTheSequenceByNumber)
{
    struct Case
    {
        const char* what;
        std::vector<int16_t> sequence;
        std::vector<int> order;
    } cases[] = {
        {"numbers, not table indexes", {9, 5, 1}, {9, 5, 1}},
        {"repeats stay", {5, 5, 1}, {5, 5, 1}},
        {"a number on no file is dropped", {1, 7, 5}, {1, 5}},
        {"the list ends at its first 0", {5, 0, 1}, {5}},
        {"empty", {}, {}},
        {"a stretch without duration still stands in the order", {2}, {2}},
    };
    for (const Case& c : cases) {
        Settings s = settings;
        // Each case writes only its leading elements, so the zeros left behind them are what ends
        // the list. SequenceCount is not set here.
        s.Sequence.fill(0);
        for (std::size_t i = 0; i < c.sequence.size(); ++i)
            s.Sequence[i + 1] = c.sequence[i];
        std::vector<int> order;
        for (const OrderEntry& entry : OrderFromSequence(s, Stretches))
            order.push_back(entry.data);
        EXPECT_EQ(order, c.order) << c.what;
    }

    // Only the elements loaded from disk are searched.
    Settings fewer = settings;
    // Number 5 sits in element 3, beyond the two that count as loaded, so it is dropped, while
    // number 1 in element 1 is still found.
    fewer.NumStretchesOnDisk = 2;
    fewer.Sequence[1] = 5;
    fewer.Sequence[2] = 1;
    ASSERT_EQ(OrderFromSequence(fewer, Stretches).size(), 1u);
    EXPECT_EQ(OrderFromSequence(fewer, Stretches)[0].data, 1);
}

TEST_F(StretchSelectionTest, PausesBelongToStretchesByNumber)
{
    EXPECT_EQ(StretchByNumber(Stretches, 5), &Stretches[3]);
    EXPECT_EQ(StretchByNumber(Stretches, 3), nullptr);
    EXPECT_EQ(StretchByNumber(Stretches, 0), nullptr) << "the empty elements have number 0";

    for (const auto& [number, pausable] : std::vector<std::pair<int, bool>>{
             {1, false}, {2, true}, {5, true}, {9, true}, {3, false}, {0, false}, {-1, false}, {99, false}})
        EXPECT_EQ(IsPausable(Stretches, number), pausable) << number;

    // The edits are indexed by stretch number and start from the current pause, not the default:
    // stretch 5 gives 30, not 10. Number 3 is on no stretch and stays 0.
    PauseEdits edits = PauseEditsFrom(Stretches);
    EXPECT_EQ(edits[5], 30);
    EXPECT_EQ(edits[9], 6);
    EXPECT_EQ(edits[2], 5);
    EXPECT_EQ(edits[3], 0);

    edits[5] = 44;
    edits[2] = 44;
    ResetPauseEdits(edits, Stretches);
    EXPECT_EQ(edits[5], 10) << "back to the length in the data file";
    EXPECT_EQ(edits[2], 44) << "a stretch that is not offered keeps its edit";
}

TEST(StretchSelection, APauseTextReadsItsLeadingNumber)
{
    struct Case
    {
        const char* text;
        int seconds;
    } cases[] = {
        {"30", 30},   {" 12s", 12}, {"abc", 0}, {"", 0},      {"2.5", 2}, {"3.5", 4},
        {"600", 600}, {"601", 600}, {"-5", 0},  {"1e2", 100}, {"0", 0},
    };
    // Only the leading part that reads as a number counts, exponent included, and text without one
    // gives 0. Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and the result
    // is held within 0 to 600.
    for (const Case& c : cases)
        EXPECT_EQ(PauseFromText(QString::fromLatin1(c.text)), c.seconds) << c.text;
}

TEST_F(StretchSelectionTest, OkStoresTheOrderThePauseFlagAndThePauses)
{
    // Filling the whole array with a stale non-zero value makes any entry that the store fails to
    // clear visible below.
    settings.Sequence.fill(4);
    settings.SequenceCount = 256;
    PauseEdits edits = PauseEditsFrom(Stretches);
    edits[5] = 45;
    edits[1] = 99; // no pause frames: not stored

    // The edit for number 5 must land in table element 3. Stretch 5 may stand in the order twice,
    // as repeats are kept.
    StoreStretchSelection(settings, Stretches, true, {5, 1, 5}, edits);
    EXPECT_TRUE(settings.UsePauses);
    EXPECT_EQ(settings.SequenceCount, 3);
    EXPECT_EQ(sequence(settings), (std::vector<int>{5, 1, 5}));
    for (std::size_t i = 4; i < settings.Sequence.size(); ++i)
        ASSERT_EQ(settings.Sequence[i], 0) << "entry " << i << " was cleared";
    EXPECT_EQ(Stretches[3].PauseSeconds, 45);
    EXPECT_EQ(Stretches[1].PauseSeconds, 0);
    EXPECT_EQ(Stretches[4].PauseSeconds, 6);
    EXPECT_EQ(Stretches[3].DefaultPauseSeconds, 10) << "the file's length is never changed";

    // The fallback takes every loaded stretch, so number 2 is in it although its duration of 0
    // keeps it from being offered.
    StoreStretchSelection(settings, Stretches, false, {}, edits);
    EXPECT_FALSE(settings.UsePauses);
    EXPECT_EQ(sequence(settings), (std::vector<int>{1, 2, 5, 9})) << "an empty order is the whole library";

    // With counting from 1, the last of 256 entries lands in element 256, so the array needs at
    // least 257 elements.
    std::vector<int> full(256, 9);
    StoreStretchSelection(settings, Stretches, true, full, edits);
    EXPECT_EQ(settings.SequenceCount, 256);
    EXPECT_EQ(settings.Sequence[256], 9);
}
