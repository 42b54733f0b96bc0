#pragma once

#include "LangTable.h"

#include <QString>

// Empties the table, then fills it from the language file of that name in
// the program folder ("KELVARA.LNG", "TALLY.LNG"). A missing, unreadable,
// too short or wrongly marked file leaves the table empty; nothing is
// reported, and the program then runs with its windows' designed texts.
void LoadLanguageFile(LangTable& table, const QString& programFolder, const QString& fileName);
