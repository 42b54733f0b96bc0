#pragma once

#include "ActionNames.h"
#include "DateRange.h"

#include <cstdint>
#include <functional>
#include <span>

class QIODevice;

struct ScanResult
{
    ActionCounts counts;  // of every record kept
    bool complete = true; // false when a read failed part way
    bool stopped = false; // onBlock asked to stop
};

// The one pass that fills the report: reads records 0 to recordCount - 1
// from the device's start and, block by block, hands the numbers of the
// records that the range keeps (KeepsRecord) and the counts so far to
// onBlock, which returns false to stop the pass.
ScanResult
ScanStatFile(QIODevice& device, int recordCount, const DateRange& range,
             const std::function<bool(std::span<const uint32_t> kept, const ActionCounts& counts)>& onBlock);
