#pragma once

#include <QString>

// The folder that holds the running program file, without a trailing
// separator. Code that works on the program folder takes the folder as a
// value (initialised from this), so tests can point it anywhere.
QString ProgramFolder();

// The folder joined with a file name by the platform's separator.
QString InFolder(const QString& folder, const QString& name);
