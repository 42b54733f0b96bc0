/*
 * Turns the stored stretch selection into editable copies and back. OrderFromSequence and
 * PauseEditsFrom make the copies, and StoreStretchSelection puts them back into the settings and
 * the table. WritePauseLengths writes what the table holds, so it must run after the store to save
 * new edits. Loops over the table start at element 1, and edits are indexed by stretch Number, not
 * by table position.
 */
#include "StretchSelection.h"

#include "LeadingDecimal.h"
#include "Profile.h"
#include "RoundHalfEven.h"
#include "Settings.h"
#include "StretchLibrary.h"
#include "Windows1252.h"

#include <algorithm>
#include <cmath>

namespace {

bool hasPauseFrames(const StretchRecord& stretch)
{
    return stretch.PauseFrame1 > 0 || stretch.PauseFrame2 > 0;
}

// Where the pause of a stretch stands among the edits; 0 (the unused
// element) for an element without a stretch.
std::size_t editIndex(const StretchRecord& stretch)
{
    // Callers also use the result as a flag: 0 makes them skip the element.
    return stretch.Number >= 1 && stretch.Number <= kMaxStretchNumber
               ? static_cast<std::size_t>(stretch.Number)
               : 0;
}

} // namespace

const StretchRecord* StretchByNumber(const StretchTable& Stretches, int number)
{
    // Without this check, 0 would match a table element whose Number is 0.
    if (number <= 0)
        return nullptr;
    for (std::size_t i = 1; i < Stretches.size(); ++i) {
        if (Stretches[i].Number == number)
            return &Stretches[i];
    }
    return nullptr;
}

QString StretchEntryText(const StretchRecord& stretch)
{
    QByteArray title = stretch.Title;
    // Drops spaces only; an empty title ends up as a single space.
    while (title.endsWith(' '))
        title.chop(1);
    return FromWindows1252(title) + QLatin1Char(' ');
}

std::vector<OrderEntry> AvailableStretches(const StretchTable& Stretches)
{
    std::vector<OrderEntry> entries;
    for (std::size_t i = 1; i < Stretches.size(); ++i) {
        if (Stretches[i].Duration > 0)
            entries.push_back({StretchEntryText(Stretches[i]), Stretches[i].Number});
    }
    return entries;
}

std::vector<OrderEntry> OrderFromSequence(const Settings& settings, const StretchTable& Stretches)
{
    // Held to the last table index so the search cannot run past the table; a negative count means
    // no stretches.
    const int onDisk =
        std::clamp<int>(settings.NumStretchesOnDisk, 0, static_cast<int>(Stretches.size()) - 1);
    std::vector<OrderEntry> entries;
    // The size is tested first, so a sequence without a 0 ends at its last element. Repeats are
    // kept: 3, 7, 3, 0 with no stretch 7 on disk gives 3, 3.
    for (std::size_t n = 1; n < settings.Sequence.size() && settings.Sequence[n] != 0; ++n) {
        for (int i = 1; i <= onDisk; ++i) {
            const StretchRecord& stretch = Stretches[static_cast<std::size_t>(i)];
            if (stretch.Number == settings.Sequence[n]) {
                entries.push_back({StretchEntryText(stretch), stretch.Number});
                break;
            }
        }
    }
    return entries;
}

PauseEdits PauseEditsFrom(const StretchTable& Stretches)
{
    PauseEdits edits{};
    for (std::size_t i = 1; i < Stretches.size(); ++i) {
        // If two elements share a Number, the later one's pause length stays.
        if (const std::size_t at = editIndex(Stretches[i]))
            edits[at] = Stretches[i].PauseSeconds;
    }
    return edits;
}

void ResetPauseEdits(PauseEdits& edits, const StretchTable& Stretches)
{
    for (std::size_t i = 1; i < Stretches.size(); ++i) {
        const std::size_t at = editIndex(Stretches[i]);
        // Elements with no Duration keep the edit they had.
        if (at && Stretches[i].Duration > 0)
            edits[at] = Stretches[i].DefaultPauseSeconds;
    }
}

bool IsPausable(const StretchTable& Stretches, int number)
{
    const StretchRecord* stretch = StretchByNumber(Stretches, number);
    return stretch && hasPauseFrames(*stretch);
}

int PauseFromText(QStringView text)
{
    const double value = LeadingDecimal(text);
    // NaN has to leave here, as it has no whole number to round to. Otherwise "12.5" gives 12,
    // "-3" gives 0 and "900" gives 600.
    if (std::isnan(value))
        return 0;
    return std::clamp(RoundHalfEven(value), 0, kMaxPauseSeconds);
}

void StoreStretchSelection(Settings& settings, StretchTable& Stretches, bool usePauses,
                           const std::vector<int>& order, const PauseEdits& edits)
{
    settings.UsePauses = usePauses;
    // Places are filled from element 1, so last is both the highest index and the number of
    // entries that fit; further ones are dropped.
    const std::size_t last = settings.Sequence.size() - 1;
    // The zeros left behind the new entries are where OrderFromSequence stops; without them the
    // tail of a longer old order would come back.
    std::fill(settings.Sequence.begin(), settings.Sequence.end(), int16_t{0});
    std::size_t count = 0;
    for (int number : order) {
        if (count == last)
            break;
        settings.Sequence[++count] = static_cast<int16_t>(number);
    }
    if (count == 0) {
        const int onDisk =
            std::clamp<int>(settings.NumStretchesOnDisk, 0, static_cast<int>(Stretches.size()) - 1);
        // With 3 stretches on disk, elements 1 to 3 take their Numbers and the count becomes 3.
        for (int i = 1; i <= onDisk; ++i)
            settings.Sequence[static_cast<std::size_t>(i)] = Stretches[static_cast<std::size_t>(i)].Number;
        count = static_cast<std::size_t>(onDisk);
    }
    settings.SequenceCount = static_cast<int16_t>(count);

    for (std::size_t i = 1; i < Stretches.size(); ++i) {
        StretchRecord& stretch = Stretches[i];
        const std::size_t at = editIndex(stretch);
        // A stretch without pause frames keeps its stored length, whatever its edit says.
        if (at && hasPauseFrames(stretch))
            stretch.PauseSeconds = static_cast<int16_t>(edits[at]);
    }
}

bool WritePauseLengths(const StretchTable& Stretches, const QString& iniPath)
{
    for (std::size_t i = 1; i < Stretches.size(); ++i) {
        const StretchRecord& stretch = Stretches[i];
        // Uses the same pause frame test as the store; the Number test avoids a key such as
        // "Stretch0".
        if (!hasPauseFrames(stretch) || stretch.Number <= 0)
            continue;
        // Earlier writes are not undone here when a later one fails.
        if (!WriteProfileString(QStringLiteral("PauseAni"), QStringLiteral("Stretch%1").arg(stretch.Number),
                                QString::number(stretch.PauseSeconds), iniPath))
            return false;
    }
    return true;
}
