#pragma once

#include <QStringList>

// Each command takes its own arguments (without the command name) and
// returns the process exit code. Errors are written to stderr.
int PackLanguageCommand(const QStringList& args);
// A stretch data file from its title, instructions, attributes and clip.
int PackStretchCommand(const QStringList& args);
// A distribution data file from up to 64 lines of text.
int PackDistributionCommand(const QStringList& args);
// Shows what a stretch, language or distribution file holds.
int UnpackCommand(const QStringList& args);

// The distribution data file: fixed records, scrambled one by one.
inline constexpr int kDistributionRecordSize = 64;
inline constexpr int kDistributionRecordCount = 64;

// Writes bytes to a file atomically: the file exists afterwards only when
// every byte was written. Returns false and reports on stderr otherwise.
bool WriteOutputFile(const QString& path, const QByteArray& bytes);
// Reports a refusal on stderr and returns the exit code for it.
int Refuse(const QString& message);
