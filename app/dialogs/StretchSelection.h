#pragma once

#include "OrderRules.h"
#include "StretchRecord.h"

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

struct Settings;

// The rules of the stretch selection: which stretches can be chosen, the
// order being edited, and the pause lengths, as plain data. Entries carry
// the stretch Number as their data; the stretch of an entry is the table
// element with that number (numbers on disk may have gaps).

// The most stretches the order takes (the sequence holds 256 entries; the
// list shows one more row, the end slot).
inline constexpr int kMaxStretchOrder = 255;
// The range of a pause length, as the pause field's arrows allow.
inline constexpr int kMaxPauseSeconds = 600;

// Pause lengths being edited, by stretch number 1 to 99 (element 0
// unused). They belong to a stretch, not to its places in the order.
using PauseEdits = std::array<int, 100>;

// The table element whose Number is number (above 0), or nullptr.
const StretchRecord* StretchByNumber(const StretchTable& Stretches, int number);

// The text a stretch shows in the lists: its title (trailing blanks
// dropped) and one space.
QString StretchEntryText(const StretchRecord& stretch);

// Every stretch of the table with a Duration above 0, in table order.
std::vector<OrderEntry> AvailableStretches(const StretchTable& Stretches);

// The sequence of the settings as list entries: entries up to the first 0,
// each matched among table elements 1 to NumStretchesOnDisk by number; an
// entry that matches no stretch is left out.
std::vector<OrderEntry> OrderFromSequence(const Settings& settings, const StretchTable& Stretches);

// The pause length of every stretch of the table, by number.
PauseEdits PauseEditsFrom(const StretchTable& Stretches);
// Every available stretch back to the pause length of its data file.
void ResetPauseEdits(PauseEdits& edits, const StretchTable& Stretches);

// The stretch pauses at its pause frames: the number is above 0 and its
// stretch has a first or second pause frame.
bool IsPausable(const StretchTable& Stretches, int number);

// The pause length a typed text stands for: its leading number rounded to
// whole seconds (halves to even), kept within 0 to 600; 0 for a text that
// does not begin with a number.
int PauseFromText(QStringView text);

// What OK stores in memory: UsePauses; the sequence from the order (an
// empty order means every stretch on disk in table order) with its count;
// and the edited pause length of every pausable stretch of the table.
void StoreStretchSelection(Settings& settings, StretchTable& Stretches, bool usePauses,
                           const std::vector<int>& order, const PauseEdits& edits);

// Writes the pause length of every pausable stretch to the defaults file,
// section "PauseAni", key "Stretch" and its number, keeping the rest of
// the file. Stops at the first write that fails and gives false.
bool WritePauseLengths(const StretchTable& Stretches, const QString& iniPath);
