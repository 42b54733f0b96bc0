#pragma once

#include "ViewerLanguage.h"

#include <QString>

#include <array>
#include <cstdint>

// The display names of the action codes 0 to 10, from the language file:
// 0 "NA", 1 "StretchNow", 3 "StretchInOne", 4 "StretchInFive",
// 6 "CancelStretch", 7 "TimedOut"; the unused codes have no name.
using ActionNameTable = std::array<QString, 11>;

ActionNameTable LoadActionNames(const LangLookup& langText);

// The name of an action code: its own for 0 to 7, that of code 0 for any
// other code.
QString GetAction(const ActionNameTable& names, int nAction);

// The number of records of each action code 0 to 10. The counts are 64-bit:
// a statistics file collected over years from many computers easily holds
// more than 32767 records of one kind.
struct ActionCounts
{
    std::array<int64_t, 11> count{};

    // Counts one record; a code outside 0 to 10 is counted nowhere.
    void add(int action)
    {
        if (action >= 0 && action <= 10)
            ++count[static_cast<size_t>(action)];
    }
};

// The text of a count label: the number after one blank (a minus sign
// takes the place of the blank).
QString CountCaption(int64_t count);
