#pragma once

#include <QString>

// The help books that ship with the suite are HTML pages in the program
// folder: help/Kelvara/index.html for kelvara's windows and help/Vozi/index.html
// for the ergonomic hints. The path of a book by its base name.
QString HelpBookPath(const QString& programFolder, const QString& baseName);
