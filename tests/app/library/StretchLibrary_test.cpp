/*
 * Checks how stretch data files become table elements and how the attributes at the end of an
 * instruction block are read. The fixture writes files into a temporary folder, loads them into
 * one table and collects the Qt messages sent meanwhile. The ParseStretchAttributes tests skip the
 * files and hand a record straight to the parser, with a lambda in place of the defaults file
 * where one is needed. The last test joins both halves: a file is loaded, its block parsed and the
 * defaults file asked.
 */
#include "Settings.h"
#include "StretchFileBuilder.h"
#include "StretchLibrary.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

namespace {

// Collects what the loader reports, to check that a skipped file is named.
QStringList g_messages;
// Qt takes a plain function pointer as its message handler, which cannot carry a fixture object;
// that is why the messages go to a global list.
void collectMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

class StretchLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The list outlives a single test, so messages of an earlier one have to be dropped before
        // the handler is installed.
        g_messages.clear();
        m_previousHandler = qInstallMessageHandler(collectMessage);
    }
    // The handler is global to the program, so the earlier one is put back for the tests that
    // follow.
    void TearDown() override { qInstallMessageHandler(m_previousHandler); }

    QString path(const QString& name) const { return m_folder.filePath(name); }
    void writeStretch(int number, const QByteArray& title, const QByteArray& block = {},
                      int32_t duration = 30, const QByteArray& clip = PatternBytes(100))
    {
        ASSERT_TRUE(WriteFileBytes(StretchFileName(m_folder.path(), number),
                                   StretchFileBytes(title, block, duration, clip)));
    }
    // Table and settings are kept between calls, so a second load in the same test shows what the
    // loader clears itself.
    int16_t load(const ReadProfileInt& profile = {})
    {
        return LoadStretchLibrary(m_folder.path(), m_table, m_settings, profile);
    }

    QTemporaryDir m_folder;
    StretchTable m_table;
    Settings m_settings;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(StretchLibraryTest, FileNamesUseTwoDigits)
{
    EXPECT_EQ(StretchFileName(QStringLiteral("/opt/k"), 1), QStringLiteral("/opt/k/KELVRA01.dat"));
    EXPECT_EQ(StretchFileName(QStringLiteral("/opt/k"), 9), QStringLiteral("/opt/k/KELVRA09.dat"));
    EXPECT_EQ(StretchFileName(QStringLiteral("/opt/k"), 10), QStringLiteral("/opt/k/KELVRA10.dat"));
    EXPECT_EQ(StretchFileName(QStringLiteral("/opt/k"), 99), QStringLiteral("/opt/k/KELVRA99.dat"));
}

TEST_F(StretchLibraryTest, NumbersWithGapsFillTheFirstElementsInOrder)
{
    // Written out of order on purpose: the elements follow the numbers, not the order of creation.
    // Numbers 1, 2 and 5 take elements 1, 2 and 3.
    writeStretch(5, "Five", "Turn the head.", 45);
    writeStretch(1, "One", "Roll the shoulders.", 30);
    writeStretch(2, "Two", "Stretch the arms.", -7);
    // A wrong count beforehand, so the 3 expected below can only come from the loader.
    m_settings.NumStretchesOnDisk = 42;

    ASSERT_EQ(load(), 3);
    EXPECT_EQ(m_settings.NumStretchesOnDisk, 3);
    const std::map<int, std::tuple<int, QByteArray, QByteArray, int>> expected = {
        {1, {1, "One", "Roll the shoulders.", 30}},
        {2, {2, "Two", "Stretch the arms.", -7}},
        {3, {5, "Five", "Turn the head.", 45}},
    };
    for (const auto& [index, fields] : expected) {
        const auto& [number, title, instructions, duration] = fields;
        const StretchRecord& s = m_table[index];
        EXPECT_EQ(s.Number, number) << index;
        EXPECT_EQ(s.Path, StretchFileName(m_folder.path(), number)) << index;
        EXPECT_EQ(s.Title, PaddedBytes(title, 64)) << index;
        EXPECT_EQ(s.Instructions, PaddedBytes(instructions, 1024)) << index;
        EXPECT_EQ(s.Duration, duration) << index;
        EXPECT_FALSE(s.Standing) << index;
    }
    // Elements after the last loaded stretch have to stay empty, up to the table's last number,
    // 99.
    for (int i = 4; i <= 99; ++i) {
        EXPECT_EQ(m_table[i].Duration, 0) << i;
        EXPECT_EQ(m_table[i].Number, 0) << i;
        EXPECT_TRUE(m_table[i].Path.isEmpty()) << i;
        EXPECT_TRUE(m_table[i].Title.isEmpty()) << i;
    }
}

TEST_F(StretchLibraryTest, DurationIsSignedLittleEndian)
{
    // Four different bytes, stored as 04 03 02 01, so a wrong byte order would show. The -2 below
    // is stored as FE FF FF FF and shows whether the sign is kept.
    writeStretch(1, "Big", {}, 0x01020304);
    writeStretch(2, "Negative", {}, -2);
    ASSERT_EQ(load(), 2);
    EXPECT_EQ(m_table[1].Duration, 0x01020304);
    EXPECT_EQ(m_table[2].Duration, -2);
}

TEST_F(StretchLibraryTest, OnlyTwoDigitNamesBetweenOneAndNinetyNineAreFound)
{
    // The same bytes go under each file name, and load once the name is KELVRA07.dat, so it is the
    // name that rules the others out. KELVRA03.dat has a fitting name but is a folder.
    const QByteArray bytes = StretchFileBytes("Seven", {}, 30, {});
    ASSERT_TRUE(WriteFileBytes(path(QStringLiteral("KELVRA7.dat")), bytes));
    ASSERT_TRUE(WriteFileBytes(path(QStringLiteral("KELVRA00.dat")), bytes));
    ASSERT_TRUE(WriteFileBytes(path(QStringLiteral("KELVRA100.dat")), bytes));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("KELVRA03.dat")));
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(m_settings.NumStretchesOnDisk, 0);

    ASSERT_TRUE(WriteFileBytes(path(QStringLiteral("KELVRA07.dat")), bytes));
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(m_table[1].Number, 7);
}

TEST_F(StretchLibraryTest, FilesThatCannotBeReadWholeTakeNoElementAndAreNamed)
{
    writeStretch(1, "Fine");
    // One byte short of the header.
    ASSERT_TRUE(WriteFileBytes(path(QStringLiteral("KELVRA02.dat")),
                               StretchFileBytes("Short", {}, 30, {}).left(1091)));
    // A pipe: opening it would wait for a writer for ever.
    ASSERT_EQ(mkfifo(QFile::encodeName(path(QStringLiteral("KELVRA03.dat"))).constData(), 0600), 0);
    // Opens, but every read fails.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path(QStringLiteral("KELVRA04.dat"))));
    // Exactly the header: a stretch without a clip is still a stretch.
    ASSERT_TRUE(
        WriteFileBytes(path(QStringLiteral("KELVRA06.dat")), StretchFileBytes("Header only", {}, 12, {})));

    // Only 1 and 6 can be read whole. The failed files leave no gap, so 6 lands in element 2 and
    // element 3 stays empty.
    ASSERT_EQ(load(), 2);
    EXPECT_EQ(m_table[1].Number, 1);
    EXPECT_EQ(m_table[2].Number, 6);
    EXPECT_EQ(m_table[2].Duration, 12);
    EXPECT_EQ(m_table[3].Number, 0);
    // Each skipped file is named in exactly one message, and the good file below in none.
    for (const char* name : {"KELVRA02.dat", "KELVRA03.dat", "KELVRA04.dat"})
        EXPECT_EQ(g_messages.filter(QLatin1String(name)).size(), 1) << name << "\n"
                                                                    << qPrintable(g_messages.join('\n'));
    EXPECT_EQ(g_messages.filter(QLatin1String("KELVRA01.dat")).size(), 0);
}

TEST_F(StretchLibraryTest, ReloadingClearsElementsOfAnEarlierLoad)
{
    writeStretch(1, "One");
    writeStretch(2, "Two");
    ASSERT_EQ(load(), 2);
    ASSERT_TRUE(QFile::remove(StretchFileName(m_folder.path(), 1)));
    // With file 1 gone, stretch 2 moves up to element 1, and element 2 must not keep what the
    // first load put there.
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(m_table[1].Number, 2);
    EXPECT_EQ(m_table[2].Number, 0);
    EXPECT_EQ(m_table[2].Duration, 0);
}

// --- The instruction block ---

struct BlockCase
{
    const char* name;
    QByteArray block; // padded to 1024
    bool standing;
    // Expected values of the three number fields; 0 where the block gives none.
    int pause1, pause2, pauseSeconds;
    QByteArray instructions; // expected, padded to 1024
};

// Positions count from 1, as in the block's description, so 1003 changes index 1002. Padding comes
// first, so positions 1 to 1024 exist even for a short text.
QByteArray withCharAt(QByteArray block, int position, char c)
{
    block = PaddedBytes(block, 1024);
    block[position - 1] = c;
    return block;
}

// After a bar at 1008 come three fields of five characters and one last character. "  120  240
// 10Y" reads as 120, 240, 10 and standing, and the bar with its attributes is blanked out of the
// text.
TEST(ParseStretchAttributes, ReadsTheBlockByWhereTheBarStands)
{
    const QByteArray text = "Stand tall and reach up.";
    const QByteArray barAt1003 = withCharAt(withCharAt(text, 1003, '|'), 1024, 'Y');
    // The first bar from 1000 on decides. The one at 1003 is found before the one at 1008, so the
    // numbers are not read and stay in the text; only the final Y counts and is blanked.
    const QByteArray barsAt1003And1008 = withCharAt(BlockWithAttributes(text, "  120  240   10Y"), 1003, '|');
    // A bar at 999 lies before the searched range and stays part of the text, while the one at
    // 1008 still gives 1, 2 and 3.
    const QByteArray barAt999And1008 = withCharAt(BlockWithAttributes(text, "    1    2    3 "), 999, '|');
    const std::vector<BlockCase> cases = {
        {"attributes, standing", BlockWithAttributes(text, "  120  240   10Y"), true, 120, 240, 10, text},
        {"attributes, sitting", BlockWithAttributes(text, "  120  240   10 "), false, 120, 240, 10, text},
        {"a lower-case y is not standing", BlockWithAttributes(text, "  120  240   10y"), false, 120, 240, 10,
         text},
        {"leading zeros", BlockWithAttributes(text, "000070000800009 "), false, 7, 8, 9, text},
        {"fields without a number read 0", BlockWithAttributes(text, "abcde12x       Y"), true, 0, 12, 0,
         text},
        {"a negative field", BlockWithAttributes(text, "   -5    6    7 "), false, -5, 6, 7, text},
        {"beyond 16 bits holds at the limit", BlockWithAttributes(text, "99999    1    2 "), false, 32767, 1,
         2, text},
        {"the bar searched for from 1000 on", barAt999And1008, false, 1, 2, 3, withCharAt(text, 999, '|')},
        {"bar at 1003: only a final Y counts", barAt1003, true, 0, 0, 0, withCharAt(text, 1003, '|')},
        {"first bar at 1003 hides the one at 1008", barsAt1003And1008, true, 0, 0, 0,
         withCharAt(barsAt1003And1008, 1024, ' ')},
        {"plain text ending in Y", withCharAt(text, 1024, 'Y'), true, 0, 0, 0, text},
        {"plain text ending in y", withCharAt(text, 1024, 'y'), false, 0, 0, 0, withCharAt(text, 1024, 'y')},
        {"plain text", text, false, 0, 0, 0, text},
    };
    for (const BlockCase& c : cases) {
        StretchRecord record;
        record.Instructions = PaddedBytes(c.block, 1024);
        // Starts from the opposite value, and the default pause from 99, so a parser that left
        // either field untouched would fail.
        record.Standing = !c.standing;
        record.DefaultPauseSeconds = 99;
        ParseStretchAttributes(1, record, {});
        EXPECT_EQ(record.Standing, c.standing) << c.name;
        EXPECT_EQ(record.PauseFrame1, c.pause1) << c.name;
        EXPECT_EQ(record.PauseFrame2, c.pause2) << c.name;
        EXPECT_EQ(record.PauseSeconds, c.pauseSeconds) << c.name;
        // With no defaults file to ask, both pause lengths come from the block and are equal.
        EXPECT_EQ(record.DefaultPauseSeconds, c.pauseSeconds) << c.name;
        EXPECT_EQ(record.Instructions, PaddedBytes(c.instructions, 1024)) << c.name;
    }
}

TEST(ParseStretchAttributes, AShortBlockIsReadAsPaddedWithSpaces)
{
    StretchRecord record;
    // Once padded, the Y stands at position 1 and not at 1024, so it is text and no mark for
    // standing.
    record.Instructions = "Y";
    ParseStretchAttributes(1, record, {});
    EXPECT_FALSE(record.Standing);
    EXPECT_EQ(record.Instructions, PaddedBytes("Y", 1024));
}

// --- The pause length kept in the defaults file ---

struct ProfileCall
{
    QString section, key;
    int defaultValue;
};

TEST(ParseStretchAttributes, TheDefaultsFileOverridesAPauseLengthFromOneTo600)
{
    // 1 and 600 are the outermost values accepted. Anything outside, such as 0 or 601, falls back
    // to the 10 given in the block.
    const std::vector<std::pair<int, int>> storedToExpected = {{30, 30}, {1, 1},   {600, 600},  {601, 10},
                                                               {0, 10},  {-5, 10}, {100000, 10}};
    for (const auto& [stored, expected] : storedToExpected) {
        std::vector<ProfileCall> calls;
        // The value is copied by an explicit capture because C++17 does not let a lambda capture a
        // structured binding by name.
        const ReadProfileInt profile = [&, stored = stored](const QString& section, const QString& key,
                                                            int def) {
            calls.push_back({section, key, def});
            return stored;
        };
        StretchRecord record;
        record.Instructions = BlockWithAttributes("Bend", "  120  240   10 ");
        ParseStretchAttributes(5, record, profile);
        EXPECT_EQ(record.PauseSeconds, expected) << stored;
        // The block's own length is kept beside the overriding one: with 30 stored, PauseSeconds
        // is 30 and this stays 10.
        EXPECT_EQ(record.DefaultPauseSeconds, 10) << stored;
        // Fatal, because the lines below read calls[0].
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].section, QStringLiteral("PauseAni"));
        EXPECT_EQ(calls[0].key, QStringLiteral("Stretch5"));
        // The default passed is 0, which lies outside 1 to 600, so a missing entry leads to the
        // block's length as well.
        EXPECT_EQ(calls[0].defaultValue, 0);
    }
}

// The defaults file is asked only when the number is not 0, the pause length is not 0 and at least
// one pause frame is set. The lambda answers 30, so a 30 in the record shows that the answer was
// used, and a 10 or 0 that the block's value stood.
TEST(ParseStretchAttributes, OnlyStretchesThatPauseAskTheDefaultsFile)
{
    struct Case
    {
        const char* name;
        int number;
        QByteArray attributes;
        bool asks;
        int pauseSeconds;
    };
    const std::vector<Case> cases = {
        {"no pause frames", 3, "    0    0   10 ", false, 10},
        {"no pause length", 3, "  120  240    0 ", false, 0},
        {"second pause frame only", 3, "    0  240   10 ", true, 30},
        {"first pause frame only", 3, "  120    0   10 ", true, 30},
        {"number 0", 0, "  120  240   10 ", false, 10},
    };
    for (const Case& c : cases) {
        QStringList keys;
        const ReadProfileInt profile = [&](const QString&, const QString& key, int) {
            keys << key;
            return 30;
        };
        StretchRecord record;
        record.Instructions = BlockWithAttributes("Bend", c.attributes);
        ParseStretchAttributes(c.number, record, profile);
        EXPECT_EQ(!keys.isEmpty(), c.asks) << c.name;
        EXPECT_EQ(record.PauseSeconds, c.pauseSeconds) << c.name;
    }
}

// Stretch 5 lands in element 2, yet the key must be Stretch5: it is built from the number in the
// file name. Stretch 1 has no pause and asks for nothing, so a single key is expected.
TEST_F(StretchLibraryTest, TheLoaderAsksTheDefaultsFileByTheStretchNumber)
{
    writeStretch(1, "Still");
    writeStretch(5, "Pausing", BlockWithAttributes("Bend forward.", "  120  240   10Y"));
    QStringList keys;
    const ReadProfileInt profile = [&](const QString& section, const QString& key, int def) {
        keys << section + '/' + key;
        return key == QLatin1String("Stretch5") ? 30 : def;
    };
    ASSERT_EQ(load(profile), 2);
    EXPECT_EQ(keys, QStringList{QStringLiteral("PauseAni/Stretch5")});
    const StretchRecord& s = m_table[2];
    EXPECT_EQ(s.Number, 5);
    EXPECT_TRUE(s.Standing);
    EXPECT_EQ(s.PauseFrame1, 120);
    EXPECT_EQ(s.PauseFrame2, 240);
    EXPECT_EQ(s.PauseSeconds, 30);
    EXPECT_EQ(s.DefaultPauseSeconds, 10);
    EXPECT_EQ(s.Instructions, PaddedBytes("Bend forward.", 1024));
}

} // namespace
