#pragma once

#include <QString>

#include <cstdint>

// The defaults file (Kelvara.INI) is a profile file read and written with
// the rules of the Windows profile calls: sections and keys are found
// regardless of case (the first match counts), values come back without
// surrounding blanks and without one pair of enclosing quotes, and a
// caller's buffer of n characters holds at most n - 1 of them.

// The folder that stands for the Windows directory: $XDG_CONFIG_HOME/Veltrix/
// (~/.config/Veltrix/ when the variable is unset or not absolute), with its
// trailing separator.
QString WindowsDirectory();

// The value of the key, or the default (without its trailing blanks) when
// the file, section or key is missing; cut to bufferSize - 1 characters.
QString ProfileString(const QString& section, const QString& key, const QString& defaultText, int bufferSize,
                      const QString& iniPath);

// The number the value begins with (an optional sign, then digits; 0 when
// it does not begin with one); the default when the key is missing or its
// value is empty. Values beyond 32 bits stay at the largest (smallest) one.
int32_t ProfileInt(const QString& section, const QString& key, int32_t defaultValue, const QString& iniPath);

// Sets one key, keeping every other line of the file as it was (its
// encoding and line ends too). A missing file, folder or section is
// created. Returns false, with a note on stderr, when the file cannot be
// read or written.
bool WriteProfileString(const QString& section, const QString& key, const QString& value,
                        const QString& iniPath);
