#include "StatFileReading.h"
#include "ViewerTestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A file whose record n holds n as its seconds, so every record handed over
// shows where it came from.
QByteArray NumberedRecords(int count)
{
    std::vector<StatRecord> records;
    records.reserve(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n)
        records.push_back(MakeRecord(20000, n, 1));
    return StatFileBytes(records);
}

// A device that hands out its bytes and fails once a number of them is read.
class FailingReader : public QIODevice
{
public:
    FailingReader(QByteArray bytes, qint64 room) : m_bytes(std::move(bytes)), m_room(room)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        if (m_at >= m_room)
            return -1;
        const qint64 n = std::min(size, m_room - m_at);
        std::memcpy(data, m_bytes.constData() + m_at, static_cast<size_t>(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_room;
    qint64 m_at = 0;
};

struct Handed
{
    bool result = false;
    int blocks = 0;
    std::vector<int> numbers; // the seconds of every record handed over, in order
    bool firstsFollowOn = true;
};

Handed ReadAll(QIODevice& device, int recordCount, int stopAfterBlocks = -1)
{
    Handed handed;
    handed.result = ReadRecordBlocks(device, recordCount, [&](const char* data, int first, int count) {
        handed.firstsFollowOn = handed.firstsFollowOn && first == static_cast<int>(handed.numbers.size());
        for (int i = 0; i < count; ++i)
            handed.numbers.push_back(RecordSeconds(data + static_cast<qsizetype>(i) * StatRecord::kSize));
        return ++handed.blocks != stopAfterBlocks;
    });
    return handed;
}

std::vector<int> Count(int n)
{
    std::vector<int> numbers(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        numbers[static_cast<size_t>(i)] = i;
    return numbers;
}

} // namespace

// Every record comes once, in file order, in blocks that follow on.
TEST(ReadRecordBlocks, HandsOverEveryRecordOnceInFileOrder)
{
    for (const int count : {0, 1, 496, 497, 4 * 496 + 7, 23 * 496}) {
        SCOPED_TRACE(count);
        QBuffer device;
        device.setData(NumberedRecords(count));
        device.open(QIODevice::ReadOnly);
        const Handed handed = ReadAll(device, count);
        EXPECT_TRUE(handed.result);
        EXPECT_TRUE(handed.firstsFollowOn);
        EXPECT_EQ(handed.numbers, Count(count));
    }
}

// A file shorter than the count (cut off mid-record, or a read that fails)
// gives every whole record before the end and says it fell short.
TEST(ReadRecordBlocks, AFileEndingEarlyGivesItsWholeRecordsAndFalse)
{
    struct Case
    {
        int records;  // whole records the device holds
        int asked;    // the count asked for
        bool failing; // the device fails instead of ending
    };
    for (const Case c :
         {Case{10, 20, false}, Case{3000, 9000, false}, Case{9000, 12000, true}, Case{5, 9, true}}) {
        SCOPED_TRACE(c.records);
        QByteArray bytes = NumberedRecords(c.records) + QByteArray(100, 'x');
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        FailingReader failing(bytes, bytes.size());
        QIODevice& device = c.failing ? static_cast<QIODevice&>(failing) : buffer;
        const Handed handed = ReadAll(device, c.asked);
        EXPECT_FALSE(handed.result);
        EXPECT_EQ(handed.numbers, Count(c.records));
    }
}

// Stopping at the second block ends the reading: the device is not read to
// its end, and nothing more is handed over.
TEST(ReadRecordBlocks, StoppingEndsTheReading)
{
    const int count = 200 * 496;
    QBuffer device;
    device.setData(NumberedRecords(count));
    device.open(QIODevice::ReadOnly);
    const Handed handed = ReadAll(device, count, 2);
    EXPECT_TRUE(handed.result);
    EXPECT_EQ(handed.blocks, 2);
    EXPECT_EQ(handed.numbers, Count(2 * 496));
    EXPECT_EQ(device.pos(), 2 * 496 * StatRecord::kSize) << "read beyond the blocks wanted";
}
