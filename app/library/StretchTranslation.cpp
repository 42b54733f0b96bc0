/*
 * Swaps the title and instructions of loaded stretches for texts from a language table. Each
 * record is looked up by stretch number, not table index, and keeps its own texts unless all three
 * entries exist and the original title matches. Both fields are then written together at full
 * record width.
 */
#include "StretchTranslation.h"

#include "LangTable.h"
#include "StretchLibrary.h"
#include "TrimSpaces.h"

namespace {

// The part of the instruction block that holds the instructions; the rest
// belongs to the attributes.
constexpr int kInstructionsWidth = 1007;

const LangEntry* findEntry(const LangTable& lang, const QByteArray& form, const QByteArray& control)
{
    for (const LangEntry& entry : lang.entries())
        if (entry.Form == form && entry.Control == control)
            return &entry;
    return nullptr;
}

// Cuts to width bytes, then pads with blanks to fieldSize. Instructions are cut at 1007 of 1024,
// so at least 17 blanks end the block.
QByteArray fitted(QByteArray text, int width, int fieldSize)
{
    text.truncate(width);
    return text.leftJustified(fieldSize, ' ');
}

} // namespace

void TranslateStretchTexts(const LangTable& lang, StretchTable& Stretches, int count)
{
    for (int i = 1; i <= count && i < static_cast<int>(Stretches.size()); ++i) {
        StretchRecord& stretch = Stretches[i];
        // Number 7 gives "kelvra07"; the comparison is case-sensitive.
        const QByteArray form =
            QByteArray("kelvra") + QByteArray::number(stretch.Number).rightJustified(2, '0');
        const LangEntry* original = findEntry(lang, form, "original");
        const LangEntry* title = findEntry(lang, form, "title");
        const LangEntry* instructions = findEntry(lang, form, "instructions");
        if (!original || !title || !instructions || TrimSpaces(original->Text) != TrimSpaces(stretch.Title))
            continue;
        stretch.Title = fitted(title->Text, kStretchTitleSize, kStretchTitleSize);
        stretch.Instructions = fitted(instructions->Text, kInstructionsWidth, kStretchInstructionsSize);
    }
}
