// The header of a stretch data file and its attribute block.

#include "FuzzTargets.h"
#include "StretchLibrary.h"

#include <QByteArray>

int FuzzStretchFile(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    StretchRecord record;
    if (!ParseStretchHeader(bytes, record)) {
        // Length is the one permitted reason to refuse: any input of at least kStretchHeaderSize
        // bytes must parse, whatever it holds.
        FuzzCheck(bytes.size() < kStretchHeaderSize, "only a short file has no header");
        return 0;
    }
    ParseStretchAttributes(7, record, {});
    // Checked after both parsing steps, so neither may trim or extend these fields.
    FuzzCheck(record.Title.size() == kStretchTitleSize, "the title keeps its width");
    FuzzCheck(record.Instructions.size() == kStretchInstructionsSize, "the instructions keep their width");
    FuzzCheck(record.PauseSeconds == record.DefaultPauseSeconds, "without the defaults file the pause stays");
    return 0;
}
