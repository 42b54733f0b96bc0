/*
 * Counts, opens and reads the records of a statistics file. The reading goes through one buffer
 * that each block overwrites, so a callback must use or copy the bytes before it returns.
 */
#include "StatFileReading.h"

#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <fcntl.h>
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
        // A failed open does not take over the descriptor, so it is closed here.
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool ReadRecordBlocks(QIODevice& device, int recordCount,
                      const std::function<bool(const char* data, int firstRecord, int count)>& onBlock)
{
    constexpr int kBlockRecords = 496; // about 128 KB per read
    std::vector<char> buffer(static_cast<size_t>(kBlockRecords) * StatRecord::kSize);
    int done = 0;
    while (done < recordCount) {
        const int count = std::min(kBlockRecords, recordCount - done);
        const qint64 want = static_cast<qint64>(count) * StatRecord::kSize;
        qint64 have = 0;
        // A read may return fewer bytes than asked for, so it is repeated until the block is full
        // or nothing more comes.
        while (have < want) {
            const qint64 n = device.read(buffer.data() + have, want - have);
            if (n <= 0)
                break;
            have += n;
        }
        const int whole = static_cast<int>(have / StatRecord::kSize);
        // Whole records read before a failure are still handed on. A stop asked for by onBlock
        // counts as success; 1000 records otherwise arrive as 496, 496 and 8.
        if (whole > 0 && !onBlock(buffer.data(), done, whole))
            return true;
        done += whole;
        if (whole < count)
            return false;
    }
    return true;
}
