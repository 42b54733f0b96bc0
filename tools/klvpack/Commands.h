#pragma once

#include <QStringList>

// Each command takes its own arguments (without the command name) and
// returns the process exit code. Errors are written to stderr.
int PackLanguageCommand(const QStringList& args);

// Writes bytes to a file atomically: the file exists afterwards only when
// every byte was written. Returns false and reports on stderr otherwise.
bool WriteOutputFile(const QString& path, const QByteArray& bytes);
// Reports a refusal on stderr and returns the exit code for it.
int Refuse(const QString& message);
