#pragma once

#include "StretchRecord.h"

class LangTable;

// A translated language file may carry the title and instructions of the
// bundled stretches in three lines per stretch, keyed by its data file's
// name:
//   KELVRA01,Original,<the title of KELVRA01.dat the translation is for>
//   KELVRA01,Title,<translated title>
//   KELVRA01,Instructions,<translated instructions>
// The texts of the first count elements of the table are replaced where
// the Original line matches the title read from the data file, so a data
// file replaced by another stretch keeps its own texts. The translated
// texts are cut and padded to the widths of the record's fields.
void TranslateStretchTexts(const LangTable& lang, StretchTable& Stretches, int count);
