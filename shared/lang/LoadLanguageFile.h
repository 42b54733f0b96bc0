#pragma once

#include "LangTable.h"

#include <QString>

// A language file larger than this is refused: a real one is some tens
// of KB, and the whole file is held in memory while it is read.
inline constexpr qint64 kMaxLanguageFileSize = 4 * 1024 * 1024;

// Empties the table, then fills it from the language file of that name in
// the program folder ("KELVARA.LNG", "TALLY.LNG"), in time linear in its
// size. A missing, too short or wrongly marked file leaves the table empty
// without a word; one that is too large, not a regular file or cannot be
// read leaves it empty with a note on stderr. The program then runs with
// its windows' designed texts.
void LoadLanguageFile(LangTable& table, const QString& programFolder, const QString& fileName);
