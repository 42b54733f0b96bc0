/*
 * Walks the sequence of stretches in the settings and checks which clip is extracted, where the
 * position ends and when it is saved. A test writes stretch files with addStretch(), loads them
 * into the table, sets a sequence and then steps with next(). That order matters, because the
 * table is filled from the files on disk and the sequence holds stretch numbers, not table
 * elements. Clips are extracted into a private temporary folder, where they can be counted, and a
 * callback records the position at each save.
 */
#include "PrivateTempFolder.h"
#include "Settings.h"
#include "StretchFileBuilder.h"
#include "StretchLibrary.h"
#include "StretchSequence.h"
#include "TestFolders.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// A program folder with stretch files, a loaded table and a settings record
// whose saves are recorded with the position they saved.
class StretchSequenceTest : public ::testing::Test
{
protected:
    // Also fails if Qt's temporary path is not the private folder, since extracted clips would
    // then be missed by the count.
    void SetUp() override { ASSERT_TRUE(m_temp.isValid()); }

    // Each stretch's clip holds its number, so the clip tells which was chosen.
    static QByteArray clipOf(int number) { return PatternBytes(5000, number); }

    void addStretch(int number, bool standing = false)
    {
        const QByteArray block =
            BlockWithAttributes("Move", standing ? "    0    0    0Y" : "    0    0    0 ");
        ASSERT_TRUE(WriteFileBytes(StretchFileName(m_program.path(), number),
                                   StretchFileBytes("Stretch", block, 30, clipOf(number))));
    }
    void load() { ASSERT_GT(LoadStretchLibrary(m_program.path(), m_table, m_settings, {}), 0); }
    // Positions count from 1: {3, 1, 2} fills Sequence[1] to Sequence[3] and sets the count to 3.
    // The current position is taken as given, so a test can place it outside the sequence. Entries
    // of an earlier, longer sequence stay in the array behind the count.
    void setSequence(std::initializer_list<int> numbers, int currentSeq)
    {
        int pos = 0;
        for (const int n : numbers)
            m_settings.Sequence[++pos] = static_cast<int16_t>(n);
        m_settings.SequenceCount = static_cast<int16_t>(pos);
        m_settings.CurrentSeq = static_cast<int16_t>(currentSeq);
    }

    // Calls NextStretch and checks that a returned clip is the clip of the
    // element it names.
    QString next(int step)
    {
        // Neither valid result is -1, so NextStretch has to set the index itself: 0 without a
        // clip, at least 1 with one.
        m_index = -1;
        const QString clip = NextStretch(m_context, step, m_index);
        if (!clip.isEmpty()) {
            EXPECT_GE(m_index, 1);
            EXPECT_TRUE(ReadFileBytes(clip) == clipOf(m_table[m_index].Number)) << qPrintable(clip);
        } else {
            EXPECT_EQ(m_index, 0);
        }
        return clip;
    }
    int chosenNumber() const { return m_table[m_index].Number; }

    PrivateTempFolder m_temp;
    QTemporaryDir m_program;
    Settings m_settings;
    StretchTable m_table;
    PlaybackState m_playback;
    std::vector<int> m_saves; // CurrentSeq at each save
    // Declared after the members it is built from, since members are initialised in the order of
    // declaration. The callback reads CurrentSeq at the moment of the save, so a save made before
    // the move would record the old position.
    LibraryContext m_context{m_settings, m_table, m_playback,
                             [this] { m_saves.push_back(m_settings.CurrentSeq); }};
    int16_t m_index = 0;
};

TEST_F(StretchSequenceTest, StepsForwardAndBackAndWrapsAround)
{
    for (const int n : {1, 2, 3})
        addStretch(n);
    load();
    struct Case
    {
        int currentSeq, step, expectedPos, expectedNumber;
    };
    // Sequence 3, 1, 2.
    for (const Case& c :
         {Case{1, +1, 2, 1}, Case{1, -1, 3, 2}, Case{3, +1, 1, 3}, Case{2, -1, 1, 3}, Case{2, +1, 3, 2}}) {
        // The row {1, -1, 3, 2} steps back from position 1, wraps to position 3 and finds stretch
        // 2 there.
        setSequence({3, 1, 2}, c.currentSeq);
        m_saves.clear();
        ASSERT_FALSE(next(c.step).isEmpty()) << c.currentSeq << " " << c.step;
        EXPECT_EQ(chosenNumber(), c.expectedNumber) << c.currentSeq << " " << c.step;
        EXPECT_EQ(m_settings.CurrentSeq, c.expectedPos) << c.currentSeq << " " << c.step;
        EXPECT_EQ(m_saves, std::vector<int>{c.expectedPos}) << "saved once, after the move";
    }
}

TEST_F(StretchSequenceTest, TheIndexIsTheTableElementNotTheNumber)
{
    for (const int n : {2, 5, 9})
        addStretch(n);
    load();
    setSequence({9, 5}, 2);
    // From position 2 the step wraps to position 1, which holds number 9. Files 2, 5 and 9 fill
    // elements 1, 2 and 3, so the index is 3.
    ASSERT_FALSE(next(+1).isEmpty());
    EXPECT_EQ(m_index, 3);
    EXPECT_EQ(chosenNumber(), 9);
}

TEST_F(StretchSequenceTest, EveryStepSavesTheNewPosition)
{
    for (const int n : {1, 2, 3})
        addStretch(n);
    load();
    setSequence({1, 2, 3}, 1);
    for (const int step : {+1, +1, +1, -1, -1})
        ASSERT_FALSE(next(step).isEmpty());
    // From 1 the forward steps reach 2, 3 and, wrapping, 1; the steps back reach 3 and 2.
    EXPECT_EQ(m_saves, (std::vector<int>{2, 3, 1, 3, 2}));
}

TEST_F(StretchSequenceTest, StandingStretchesArePassedOverUnlessShown)
{
    addStretch(1, true);
    addStretch(2, false);
    addStretch(3, true);
    load();

    m_settings.ShowStanding = false;
    setSequence({1, 2, 3}, 2);
    ASSERT_FALSE(next(+1).isEmpty());
    EXPECT_EQ(chosenNumber(), 2) << "3 and 1 stand, so the walk comes round to 2";

    // Both entries stand, so a full round finds nothing; the position stays and nothing is saved.
    setSequence({1, 3}, 1);
    m_saves.clear();
    EXPECT_TRUE(next(+1).isEmpty());
    EXPECT_EQ(m_settings.CurrentSeq, 1);
    EXPECT_TRUE(m_saves.empty());

    m_settings.ShowStanding = true;
    ASSERT_FALSE(next(+1).isEmpty());
    EXPECT_EQ(chosenNumber(), 3);
    EXPECT_EQ(m_settings.CurrentSeq, 2);
}

TEST_F(StretchSequenceTest, ASingleUsableStretchComesAgainUnlessItIsOnShow)
{
    addStretch(4);
    load();
    setSequence({4}, 1);
    // 0 means that no stretch is on show. Below, 1 is the table element of stretch 4 and not its
    // number.
    m_playback.CurrentStretch = 0;
    for (int call = 0; call < 3; ++call) {
        ASSERT_FALSE(next(+1).isEmpty()) << call;
        EXPECT_EQ(chosenNumber(), 4);
        EXPECT_EQ(m_settings.CurrentSeq, 1);
    }
    EXPECT_EQ(m_saves.size(), 3u);

    m_playback.CurrentStretch = 1;
    EXPECT_TRUE(next(+1).isEmpty());
    EXPECT_TRUE(next(-1).isEmpty());
}

TEST_F(StretchSequenceTest, ForwardWhileThePromptWaitsOnlyEndsThePrompt)
{
    for (const int n : {1, 2})
        addStretch(n);
    load();
    setSequence({1, 2}, 1);
    m_playback.PromptShown = true;
    EXPECT_TRUE(next(+1).isEmpty());
    EXPECT_FALSE(m_playback.PromptShown);
    EXPECT_EQ(m_settings.CurrentSeq, 1);
    EXPECT_TRUE(m_saves.empty());
    EXPECT_TRUE(m_temp.files().isEmpty()) << "no clip extracted";

    // Set again, because the forward step has just cleared it.
    m_playback.PromptShown = true;
    ASSERT_FALSE(next(-1).isEmpty()) << "back is not held by the prompt";
    EXPECT_TRUE(m_playback.PromptShown);
}

TEST_F(StretchSequenceTest, EntriesThatCannotBeShownArePassedOver)
{
    for (const int n : {1, 2, 3})
        addStretch(n);
    load();
    // The file of 1 vanished after loading; 7 was never there.
    ASSERT_TRUE(QFile::remove(StretchFileName(m_program.path(), 1)));
    // From position 1 the walk passes position 2, whose file is gone, and position 3, whose number
    // is not in the table, and stops at position 4 with stretch 2.
    setSequence({3, 1, 7, 2}, 1);
    ASSERT_FALSE(next(+1).isEmpty());
    EXPECT_EQ(chosenNumber(), 2);
    EXPECT_EQ(m_settings.CurrentSeq, 4);

    setSequence({1, 7}, 1);
    m_saves.clear();
    // No entry can be shown, so the walk has to end after one round with the old position kept.
    EXPECT_TRUE(next(+1).isEmpty());
    EXPECT_EQ(m_settings.CurrentSeq, 1);
    EXPECT_TRUE(m_saves.empty());
}

TEST_F(StretchSequenceTest, NothingToWalk)
{
    addStretch(1);
    load();
    setSequence({}, 1);
    EXPECT_TRUE(next(+1).isEmpty());
    EXPECT_TRUE(next(-1).isEmpty());
    EXPECT_TRUE(m_saves.empty());
}

TEST_F(StretchSequenceTest, APositionBeyondAShortenedSequenceStartsFromItsEnd)
{
    for (const int n : {1, 2, 3})
        addStretch(n);
    load();
    struct Case
    {
        int currentSeq, step, expectedPos;
    };
    // Both 0 and 7 lie outside positions 1 to 3. Going forward the walk then enters at 1, going
    // back at 3.
    for (const Case& c : {Case{0, +1, 1}, Case{7, +1, 1}, Case{0, -1, 3}, Case{7, -1, 3}}) {
        setSequence({1, 2, 3}, c.currentSeq);
        ASSERT_FALSE(next(c.step).isEmpty()) << c.currentSeq;
        EXPECT_EQ(m_settings.CurrentSeq, c.expectedPos) << c.currentSeq << " " << c.step;
    }
    // A count beyond the array is held to the array.
    setSequence({1, 2, 3}, 1);
    // With the count held to 256, one step back from position 1 wraps to position 256, which is
    // given a stretch that exists.
    m_settings.SequenceCount = 1000;
    m_settings.Sequence[256] = 2;
    ASSERT_FALSE(next(-1).isEmpty());
    EXPECT_EQ(m_settings.CurrentSeq, 256);
}

TEST_F(StretchSequenceTest, TheHourglassShowsWhileTheWalkRuns)
{
    addStretch(1);
    load();
    setSequence({1}, 1);
    Qt::CursorShape duringSave = Qt::ArrowCursor;
    // The save happens inside the walk, so this callback can look at the cursor while the walk is
    // still running.
    m_context.saveSettings = [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        duringSave = cursor ? cursor->shape() : Qt::ArrowCursor;
    };
    ASSERT_FALSE(next(+1).isEmpty());
    EXPECT_EQ(duringSave, Qt::WaitCursor);
    // A null pointer means that no override is left, so the walk has taken back the cursor it set.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(StretchSequenceTest, EachChoiceExtractsANewClip)
{
    addStretch(1);
    load();
    setSequence({1}, 1);
    const QString first = next(+1);
    // The sequence has one entry, so the step comes back to the same stretch. The first clip stays
    // on disk, and the second needs a name of its own.
    const QString second = next(+1);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(m_temp.files().size(), 2);
}

} // namespace
