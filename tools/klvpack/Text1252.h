#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The data files hold single-byte Windows-1252 text; klvpack's inputs and
// outputs are the UTF-8 text files of this platform.

// The text in Windows-1252, or nothing when a character has no place in it.
std::optional<QByteArray> ToWindows1252(const QString& text);
// The Windows-1252 bytes as text.
QString FromWindows1252(const QByteArray& bytes);

// The contents of a plain-text input file in Windows-1252: a file in UTF-8
// (with or without a byte-order mark) is converted, any other file is taken
// to be in Windows-1252 already. Nothing when a UTF-8 character has no
// place in Windows-1252.
std::optional<QByteArray> InputTextTo1252(const QByteArray& fileBytes);
