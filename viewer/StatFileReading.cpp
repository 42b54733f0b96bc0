#include "StatFileReading.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <vector>

int StatRecordCount(qint64 bytes)
{
    const qint64 records = bytes / StatRecord::kSize;
    return records > INT_MAX ? INT_MAX : static_cast<int>(records);
}

bool OpenStatFile(QFile& file, const QString& path, bool createMissing)
{
    file.setFileName(path);
    if (createMissing && !QFileInfo::exists(path)) {
        QFile created(path);
        // NewOnly: a file that appeared meanwhile is left as it is.
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !QFileInfo::exists(path))
            return false;
    }
    return file.open(QIODevice::ReadOnly);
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
        while (have < want) {
            const qint64 n = device.read(buffer.data() + have, want - have);
            if (n <= 0)
                break;
            have += n;
        }
        const int whole = static_cast<int>(have / StatRecord::kSize);
        if (whole > 0 && !onBlock(buffer.data(), done, whole))
            return true;
        done += whole;
        if (whole < count)
            return false;
    }
    return true;
}
