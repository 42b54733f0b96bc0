#pragma once

#include <QString>

// The program folder that the build lays out (build/bin), with the three
// programs, libtandem.so and the bundled content.
QString BuiltProgramFolder();
// The repository's source folder.
QString SourceFolder();
// Writes bytes to a file, creating its folder; returns false on failure.
bool WriteFileBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadFileBytes(const QString& path);
// Copies every file of the built program folder (not its sub-folders unless
// recursive) into another folder, keeping the execute permissions.
bool CopyProgramFolder(const QString& from, const QString& to, bool recursive = true);
