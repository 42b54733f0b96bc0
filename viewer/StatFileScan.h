#pragma once

#include "ActionNames.h"
#include "DateRange.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

// A part of the one pass over a statistics file that fills the report.
struct ScanBatch
{
    std::vector<uint32_t> kept; // record numbers kept since the previous batch, ascending
    ActionCounts counts;        // counts of every record kept so far
    bool last = false;          // the pass is complete
    bool readFailed = false;    // the pass ended early on a read error
};

// Reads records 0 to recordCount - 1 once and hands what it keeps (the
// records that KeepsRecord lets through) to deliver in batches: the first
// as soon as a block holds kept records, so the first rows show at once,
// then one at most every interval, and a last one with the final counts. When
// stopRequested returns true the pass ends without a last batch.
void ScanStatFile(QIODevice& device, int recordCount, const DateRange& range,
                  std::chrono::milliseconds interval, const std::function<bool()>& stopRequested,
                  const std::function<void(ScanBatch&&)>& deliver);
