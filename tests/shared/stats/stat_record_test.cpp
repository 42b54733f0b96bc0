/*
 * Pins down the 264 bytes of a statistics record: 2 for Day, 4 for Seconds, 2 for Action and 128
 * for each of the two names. The layout tests compare encoded or appended records with bytes
 * written out by hand, so a change of order, width or padding fails here. The names tests cover
 * how text is cut, trimmed and padded to fill its field.
 */
#include "AppendStatRecord.h"
#include "FillUserAndComputer.h"
#include "StatRecord.h"
#include "TestFolders.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// Pads with blanks to the full field: "ann" gets 125 of them. The text must not be longer than the
// field.
QByteArray field(const QByteArray& text)
{
    return text + QByteArray(StatRecord::kNameSize - text.size(), ' ');
}

StatRecord knownRecord()
{
    StatRecord record;
    // The bytes within each of these two numbers differ, so a swapped byte order cannot go
    // unnoticed.
    record.Day = 0x1234;
    record.Seconds = 0x01020304;
    record.Action = 6;
    SetUserAndComputer(record, "ann", "PC1");
    return record;
}

} // namespace

TEST(StatRecordLayout, AppendedRecordHasTheExactBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KELVARA.STT");
    ASSERT_TRUE(AppendStatRecord(path, knownRecord()));

    // Seconds follows Day directly, at byte 2; every number little-endian.
    const QByteArray expected =
        QByteArray("\x34\x12\x04\x03\x02\x01\x06\x00", 8) + field("ann") + field("PC1");
    ASSERT_EQ(expected.size(), 264);
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST(StatRecordLayout, NegativeNumbersAndRoundTrip)
{
    StatRecord record = knownRecord();
    record.Day = -2;
    record.Seconds = -86400;
    record.Action = -1;
    const QByteArray bytes = EncodeStatRecord(record);
    // Two's complement, low byte first: -2 is fe ff, -86400 is 0xfffeae80 and so 80 ae fe ff, and
    // -1 is ff ff.
    EXPECT_EQ(bytes.left(8), QByteArray("\xfe\xff\x80\xae\xfe\xff\xff\xff", 8));
    const StatRecord back = DecodeStatRecord(bytes.constData());
    EXPECT_EQ(back.Day, -2);
    EXPECT_EQ(back.Seconds, -86400);
    EXPECT_EQ(back.Action, -1);
    EXPECT_EQ(back.UserName, record.UserName);
    EXPECT_EQ(back.ComputerName, record.ComputerName);
}

TEST(StatRecordLayout, TwoAppendsMakeTwoRecordsBackToBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("two.stt");
    StatRecord first = knownRecord();
    StatRecord second = knownRecord();
    second.Day = 0x0506;
    ASSERT_TRUE(AppendStatRecord(path, first));
    ASSERT_TRUE(AppendStatRecord(path, second));
    const QByteArray bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 528);
    // The second record starts at byte 264 with its Day, 0x0506, low byte first.
    EXPECT_EQ(bytes.mid(264, 2), QByteArray("\x06\x05", 2));
}

TEST(StatRecordNames, LongNamesAreCutShortOnesPadded)
{
    StatRecord record;
    SetUserAndComputer(record, QByteArray(200, 'u'), "short");
    // A name that fills its field has no NUL after it, so the length has to be given here.
    EXPECT_EQ(QByteArray(record.UserName.data(), 128), QByteArray(128, 'u'));
    EXPECT_EQ(QByteArray(record.ComputerName.data(), 128), field("short"));
    EXPECT_EQ(TrimmedName(record.ComputerName), QByteArray("short"));
}

TEST(StatRecordNames, TextEndsAtNulAndLosesSurroundingBlanks)
{
    StatRecord record;
    // The explicit lengths 15 and 3 carry the NUL into the arrays. The first name is cut to "  ann
    // " and then trimmed; the second starts with the NUL and leaves a blank field.
    SetUserAndComputer(record, QByteArray("  ann  \0garbage", 15), QByteArray("\0PC", 3));
    EXPECT_EQ(QByteArray(record.UserName.data(), 128), field("ann"));
    EXPECT_EQ(QByteArray(record.ComputerName.data(), 128), field(""));
}

TEST(StatRecordNames, FillUsesTheLoginAndHostName)
{
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    char host[1024] = {};
    // One byte less than the buffer keeps the last zero in place, so the name is terminated even
    // if it was cut.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);

    StatRecord record;
    FillUserAndComputer(record);
    EXPECT_EQ(TrimmedName(record.UserName), QByteArray(entry->pw_name).left(128));
    EXPECT_EQ(TrimmedName(record.ComputerName), QByteArray(host).trimmed().left(128));
}
