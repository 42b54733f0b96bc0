/*
 * Filters records block by block in a single pass, gathering counts, tally and names while it
 * reports the numbers of the records kept. The vector of numbers is reused, so onBlock sees it
 * only for the length of its call.
 */
#include "StatFileScan.h"

#include "StatFileReading.h"

#include <vector>

ScanResult
ScanStatFile(QIODevice& device, int recordCount, const DateRange& range, const NameFilter& filter,
             const std::function<bool(std::span<const uint32_t> kept, const ActionCounts& counts)>& onBlock)
{
    ScanResult result;
    NameMatcher matcher(filter);
    std::vector<uint32_t> kept;
    result.complete = ReadRecordBlocks(device, recordCount, [&](const char* data, int first, int count) {
        kept.clear();
        for (int i = 0; i < count; ++i) {
            const char* record = data + static_cast<qsizetype>(i) * StatRecord::kSize;
            const int day = RecordDay(record);
            if (!KeepsRecord(range, day))
                continue;
            // Added before the name filter is asked, so names the filter rejects are still
            // collected.
            result.names.add(record);
            if (!matcher.keeps(record))
                continue;
            const int action = RecordAction(record);
            result.counts.add(action);
            result.tally.add(day, action);
            kept.push_back(static_cast<uint32_t>(first + i));
        }
        // Called for a block with no match too, so a stop request is noticed there as well.
        if (!onBlock(kept, result.counts)) {
            result.stopped = true;
            return false;
        }
        return true;
    });
    return result;
}
