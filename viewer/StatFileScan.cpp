#include "StatFileScan.h"

#include "StatFileReading.h"

#include <QElapsedTimer>

void ScanStatFile(QIODevice& device, int recordCount, const DateRange& range,
                  std::chrono::milliseconds interval, const std::function<bool()>& stopRequested,
                  const std::function<void(ScanBatch&&)>& deliver)
{
    ScanBatch batch;
    QElapsedTimer sinceDelivery;
    sinceDelivery.start();
    bool rowsDelivered = false;
    bool stopped = false;
    const bool complete = ReadRecordBlocks(device, recordCount, [&](const char* data, int first, int count) {
        for (int i = 0; i < count; ++i) {
            const char* record = data + static_cast<qsizetype>(i) * StatRecord::kSize;
            if (!KeepsRecord(range, RecordDay(record)))
                continue;
            batch.counts.add(RecordAction(record));
            batch.kept.push_back(static_cast<uint32_t>(first + i));
        }
        if (stopRequested()) {
            stopped = true;
            return false;
        }
        // The first rows go out at once; later ones are gathered, since each
        // batch costs the view a pass over its rows.
        if (!batch.kept.empty() && (!rowsDelivered || sinceDelivery.elapsed() >= interval.count())) {
            const ActionCounts counts = batch.counts;
            deliver(std::move(batch));
            batch = ScanBatch{};
            batch.counts = counts;
            rowsDelivered = true;
            sinceDelivery.restart();
        }
        return true;
    });
    if (stopped)
        return;
    batch.last = true;
    batch.readFailed = !complete;
    deliver(std::move(batch));
}
