#pragma once

#include "ActionNames.h"
#include "DateRange.h"
#include "DayTally.h"
#include "NameFilter.h"
#include "NamesSeen.h"

#include <cstdint>
#include <functional>
#include <span>

class QIODevice;

struct ScanResult
{
    ActionCounts counts;  // of every record kept
    DayTally tally;       // the same records, per day, for the chart
    NamesSeen names;      // of the records the range keeps, whatever their names
    bool complete = true; // false when a read failed part way
    bool stopped = false; // onBlock asked to stop
};

// The one pass that fills the report: reads records 0 to recordCount - 1
// from the device's start and, block by block, hands the numbers of the
// records that the range (KeepsRecord) and the name filter keep and the
// counts so far to onBlock, which returns false to stop the pass. The
// chart's tally and the names for the filter are gathered on the way.
ScanResult
ScanStatFile(QIODevice& device, int recordCount, const DateRange& range, const NameFilter& filter,
             const std::function<bool(std::span<const uint32_t> kept, const ActionCounts& counts)>& onBlock);
