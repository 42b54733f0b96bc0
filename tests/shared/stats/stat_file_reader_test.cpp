/*
 * Tests reading a statistics file of 264-byte records in order, by seeking and by index, including
 * files that end inside a record or grow while they are open. Most test files are built from
 * numbered(), whose Seconds holds the record's number, so a wrong position shows up as a wrong
 * Seconds. A reader has to be opened first; next(), seekRecord() and readAt() then share one
 * position, which nextIndex() reports.
 */
#include "AppendStatRecord.h"
#include "PlantedFiles.h"
#include "StatFileReader.h"
#include "TestFolders.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Seconds and UserName carry n in full, while Day and Action are reduced to stay in range: n =
// 30001 gives Day 1 and Action 1.
StatRecord numbered(int n)
{
    StatRecord record;
    record.Day = static_cast<int16_t>(n % 30000);
    record.Seconds = n;
    record.Action = static_cast<int16_t>(n % 8);
    record.UserName = PadName(QByteArray::number(n));
    record.ComputerName = PadName("PC");
    return record;
}

// Encodes records first to first + count - 1 back to back. Cutting the result, as in
// recordsBytes(3, 1).left(100), gives the start of a record for use as an unfinished tail.
QByteArray recordsBytes(int first, int count)
{
    QByteArray bytes;
    for (int n = first; n < first + count; ++n)
        bytes += EncodeStatRecord(numbered(n));
    return bytes;
}

// The QFile closes on return, which flushes its buffer, so a reader that is already open can see
// the new bytes afterwards.
bool appendBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

class StatFileReaderTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    // Built from m_dir, which therefore has to stay declared before it.
    const QString m_path = m_dir.filePath("KELVARA.STT");
};

} // namespace

TEST_F(StatFileReaderTest, ReadsEveryRecordInOrderAcrossManyBlocks)
{
    // More than two blocks, and not a whole number of them.
    const int count = 2 * StatFileReader::kBlockRecords + 123;
    ASSERT_TRUE(WriteFileBytes(m_path, recordsBytes(0, count)));

    StatFileReader reader(m_path);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.recordCount(), count);
    StatRecord record;
    int n = 0;
    while (reader.next(record)) {
        ASSERT_EQ(record.Seconds, n);
        ASSERT_EQ(TrimmedName(record.UserName), QByteArray::number(n));
        ++n;
    }
    EXPECT_EQ(n, count);
    EXPECT_EQ(reader.nextIndex(), count);
}

TEST_F(StatFileReaderTest, KeepsRecordsOfEveryDayValue)
{
    QByteArray bytes;
    // A day of 0 or below must neither end the reading nor drop the record.
    for (int16_t day : {int16_t(0), int16_t(-5), int16_t(1), int16_t(32767)}) {
        StatRecord record = numbered(1);
        record.Day = day;
        bytes += EncodeStatRecord(record);
    }
    ASSERT_TRUE(WriteFileBytes(m_path, bytes));
    StatFileReader reader(m_path);
    ASSERT_TRUE(reader.open());
    std::vector<int> days;
    StatRecord record;
    while (reader.next(record))
        days.push_back(record.Day);
    EXPECT_EQ(days, (std::vector<int>{0, -5, 1, 32767}));
}

TEST_F(StatFileReaderTest, TrailingPartIsTheEndAndNeverARecord)
{
    // One byte, a middle part, and one byte short of a whole record: 3 * 264 + 263 = 1055 bytes
    // still count as 3 records.
    for (int tail : {1, 100, 263}) {
        ASSERT_TRUE(WriteFileBytes(m_path, recordsBytes(0, 3) + recordsBytes(3, 1).left(tail)));
        StatFileReader reader(m_path);
        ASSERT_TRUE(reader.open());
        EXPECT_EQ(reader.recordCount(), 3);
        StatRecord record;
        int n = 0;
        while (reader.next(record))
            EXPECT_EQ(record.Seconds, n++);
        EXPECT_EQ(n, 3) << "tail " << tail;
    }
}

TEST_F(StatFileReaderTest, RecordCompletedWhileReadingIsReadOnce)
{
    ASSERT_TRUE(WriteFileBytes(m_path, recordsBytes(0, 2) + recordsBytes(2, 1).left(100)));
    StatFileReader reader(m_path);
    ASSERT_TRUE(reader.open());
    StatRecord record;
    ASSERT_TRUE(reader.next(record));
    ASSERT_TRUE(reader.next(record));
    // This failed read must not use up the 100 bytes of record 2. Once the other 164 arrive, the
    // record has to be read from its start.
    EXPECT_FALSE(reader.next(record));

    // The writer finishes its record and appends another.
    ASSERT_TRUE(appendBytes(m_path, recordsBytes(2, 1).mid(100) + recordsBytes(3, 1)));
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.Seconds, 2);
    EXPECT_EQ(TrimmedName(record.UserName), QByteArray("2"));
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.Seconds, 3);
    EXPECT_FALSE(reader.next(record));
}

TEST_F(StatFileReaderTest, SeeksToARecordByIndex)
{
    ASSERT_TRUE(WriteFileBytes(m_path, recordsBytes(0, 10) + QByteArray(20, 'x')));
    StatFileReader reader(m_path);
    ASSERT_TRUE(reader.open());
    StatRecord record;
    ASSERT_TRUE(reader.next(record));

    ASSERT_TRUE(reader.seekRecord(7));
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.Seconds, 7);
    ASSERT_TRUE(reader.seekRecord(2));
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.Seconds, 2);
    EXPECT_EQ(reader.nextIndex(), 3);

    // Index 10 is the end of the 10 records: a valid place to stand, with nothing left to read. 11
    // and -1 lie outside and are refused.
    EXPECT_TRUE(reader.seekRecord(10));
    EXPECT_FALSE(reader.next(record));
    EXPECT_FALSE(reader.seekRecord(11));
    EXPECT_FALSE(reader.seekRecord(-1));
}

TEST_F(StatFileReaderTest, EmptyAndMissingFiles)
{
    StatFileReader missing(m_dir.filePath("none.stt"));
    EXPECT_FALSE(missing.open());
    StatRecord record;
    EXPECT_FALSE(missing.next(record));
    // Trying to open a missing file must not create it.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("none.stt")));

    ASSERT_TRUE(WriteFileBytes(m_path, {}));
    StatFileReader empty(m_path);
    // An empty file opens and holds no records, so the result of open() tells it apart from a
    // missing one.
    ASSERT_TRUE(empty.open());
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_FALSE(empty.next(record));
}

TEST_F(StatFileReaderTest, ReadsOneRecordByIndexAndGoesOnFromThere)
{
    ASSERT_TRUE(WriteFileBytes(m_path, recordsBytes(0, 10) + recordsBytes(10, 1).left(50)));
    StatFileReader reader(m_path);
    ASSERT_TRUE(reader.open());
    StatRecord record;
    ASSERT_TRUE(reader.next(record));
    // readAt() moves the shared position to just after the record it read: after 8, next() gives
    // 9, and after 0, nextIndex() is 1.
    ASSERT_TRUE(reader.readAt(8, record));
    EXPECT_EQ(record.Seconds, 8);
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.Seconds, 9);
    ASSERT_TRUE(reader.readAt(0, record));
    EXPECT_EQ(record.Seconds, 0);
    EXPECT_EQ(reader.nextIndex(), 1);

    // The part of a record at the end is no record.
    EXPECT_FALSE(reader.readAt(10, record));
    EXPECT_FALSE(reader.readAt(11, record));
    EXPECT_FALSE(reader.readAt(-1, record));
    // The refused indexes leave the reader usable: record 3 can still be read, and next() goes on
    // with 4.
    ASSERT_TRUE(reader.readAt(3, record));
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.Seconds, 4);
}

// Reading a FIFO would wait for a writer for ever.
TEST(StatFileReader, AFifoIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("KELVARA.STT"));
    ASSERT_TRUE(MakeFifo(fifo));
    StatFileReader reader(fifo);
    // The refusal has to come from open() itself, before any read. Its reason is the same text
    // that a failed append to a FIFO reports.
    EXPECT_FALSE(reader.open());
    EXPECT_EQ(reader.errorString(), QStringLiteral("it is not a regular file"));
}
