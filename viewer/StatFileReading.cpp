#include "StatFileReading.h"

#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <climits>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

int StatRecordCount(qint64 bytes)
{
    const qint64 records = bytes / StatRecord::kSize;
    return records > INT_MAX ? INT_MAX : static_cast<int>(records);
}

bool OpenStatFile(QFile& file, const QString& path, bool createMissing, QString* error)
{
    // A FIFO at the name would hold the program until someone writes to it;
    // OpenRegularFile refuses it, and another user's link, at once.
    const int fd = OpenRegularFile(path, createMissing ? O_RDONLY | O_CREAT : O_RDONLY, error);
    if (fd < 0)
        return false;
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

namespace {

using BlockHandler = std::function<bool(const char* data, int firstRecord, int count)>;

// Reads up to count whole records into buffer; gives the number read,
// fewer only when the device ends or fails.
int readWholeRecords(QIODevice& device, char* buffer, int count)
{
    const qint64 want = static_cast<qint64>(count) * StatRecord::kSize;
    qint64 have = 0;
    while (have < want) {
        const qint64 n = device.read(buffer + have, want - have);
        if (n <= 0)
            break;
        have += n;
    }
    return static_cast<int>(have / StatRecord::kSize);
}

// Reading and handing over on one thread, for files of a block or less.
bool readInTurn(QIODevice& device, int recordCount, int blockRecords, const BlockHandler& onBlock)
{
    std::vector<char> buffer(static_cast<size_t>(std::min(blockRecords, recordCount)) * StatRecord::kSize);
    int done = 0;
    while (done < recordCount) {
        const int count = std::min(blockRecords, recordCount - done);
        const int whole = readWholeRecords(device, buffer.data(), count);
        if (whole > 0 && !onBlock(buffer.data(), done, whole))
            return true;
        done += whole;
        if (whole < count)
            return false;
    }
    return true;
}

// Copying a large file out of the system takes about as long as looking at
// its records, so a thread of its own reads a few blocks ahead of the one
// handed over. The reader stops when the handing over ends, however it ends.
class ReadAhead
{
public:
    static constexpr int kBlocks = 4;

    ReadAhead(QIODevice& device, int recordCount, int blockRecords)
        : m_device(device), m_recordCount(recordCount), m_blockRecords(blockRecords)
    {
        for (Block& block : m_blocks)
            block.data.resize(static_cast<size_t>(blockRecords) * StatRecord::kSize);
        m_reader = std::thread([this] { read(); });
    }

    ~ReadAhead()
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_stopped = true;
            m_changed.notify_all();
        }
        m_reader.join();
    }

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Hands every block read to onBlock in file order; the result is that
    // of ReadRecordBlocks.
    bool handOver(const BlockHandler& onBlock)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        while (true) {
            m_changed.wait(hold, [this] { return m_taken < m_filled || m_readerDone; });
            if (m_taken == m_filled)
                return m_readAll;
            const Block& block = m_blocks[static_cast<size_t>(m_taken % kBlocks)];
            hold.unlock();
            const bool goOn = block.count == 0 || onBlock(block.data.data(), block.first, block.count);
            hold.lock();
            ++m_taken;
            m_changed.notify_all();
            if (!goOn)
                return true;
        }
    }

private:
    struct Block
    {
        std::vector<char> data;
        int first = 0;
        int count = 0;
    };

    void read()
    {
        int done = 0;
        bool readAll = true;
        while (done < m_recordCount) {
            {
                std::unique_lock<std::mutex> hold(m_lock);
                m_changed.wait(hold, [this] { return m_filled - m_taken < kBlocks || m_stopped; });
                if (m_stopped)
                    break;
            }
            // The block is the reader's alone until it is counted as filled.
            Block& block = m_blocks[static_cast<size_t>(m_filled % kBlocks)];
            const int count = std::min(m_blockRecords, m_recordCount - done);
            block.first = done;
            block.count = readWholeRecords(m_device, block.data.data(), count);
            done += block.count;
            readAll = block.count == count;
            const std::lock_guard<std::mutex> hold(m_lock);
            ++m_filled;
            m_changed.notify_all();
            if (!readAll)
                break;
        }
        const std::lock_guard<std::mutex> hold(m_lock);
        m_readAll = readAll;
        m_readerDone = true;
        m_changed.notify_all();
    }

    QIODevice& m_device;
    const int m_recordCount;
    const int m_blockRecords;
    std::array<Block, kBlocks> m_blocks;
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_filled = 0; // blocks read so far
    int m_taken = 0;  // blocks handed over and free again
    bool m_readerDone = false;
    bool m_readAll = true;
    bool m_stopped = false;
    std::thread m_reader;
};

} // namespace

bool ReadRecordBlocks(QIODevice& device, int recordCount, const BlockHandler& onBlock)
{
    constexpr int kBlockRecords = 1984; // about 512 KB per read
    if (recordCount <= kBlockRecords)
        return readInTurn(device, recordCount, kBlockRecords, onBlock);
    ReadAhead reading(device, recordCount, kBlockRecords);
    return reading.handOver(onBlock);
}
