#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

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

// The most each input may hold; more is refused before it is all read.
inline constexpr qint64 kMaxLanguageText = 4 * 1024 * 1024;
inline constexpr qint64 kMaxDistributionText = 64 * 1024;
inline constexpr qint64 kMaxInstructionsText = 64 * 1024;
inline constexpr qint64 kMaxClip = 64 * 1024 * 1024;
inline constexpr qint64 kMaxUnpacked = kMaxClip + 64 * 1024;

// The whole of an input file of at most maxBytes; nothing, with the
// message for Refuse in error, when it cannot be read or is larger (what
// names the input in that message: "a language text").
std::optional<QByteArray> ReadInputFile(const QString& path, qint64 maxBytes, const char* what,
                                        QString& error);

// Writes bytes to a file atomically: the file exists afterwards only when
// every byte was written. Returns false and reports on stderr otherwise.
bool WriteOutputFile(const QString& path, const QByteArray& bytes);
// Reports a refusal on stderr and returns the exit code for it.
int Refuse(const QString& message);
