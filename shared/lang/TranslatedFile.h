#pragma once

#include <QString>

// The folder to read a bundled file from in a language: the language's
// folder under lang/ when it holds a file of that name (a hint picture
// drawn with translated texts), else the program folder. The default
// language and names that are not languages always give the program
// folder.
QString TranslatedFileFolder(const QString& programFolder, const QString& language, const QString& name);
