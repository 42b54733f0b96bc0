#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

class LangTable;

// The display names of the action codes 0 to 10, from the language file:
// 0 "NA", 1 "StretchNow", 3 "StretchInOne", 4 "StretchInFive",
// 6 "CancelStretch", 7 "TimedOut"; the other codes have no name. The window
// shows them as text; the export writes the language file's own
// Windows-1252 bytes.
using ActionNameTable = std::array<QString, 11>;
using ActionNameBytes = std::array<QByteArray, 11>;

ActionNameTable LoadActionNames(const LangTable& table);
ActionNameBytes LoadActionNameBytes(const LangTable& table);

// Whose name an action code shows: its own for 0 to 7, that of code 0 for
// any other code.
inline int ActionNameIndex(int nAction)
{
    return nAction >= 0 && nAction <= 7 ? nAction : 0;
}

inline QString GetAction(const ActionNameTable& names, int nAction)
{
    return names[static_cast<size_t>(ActionNameIndex(nAction))];
}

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
