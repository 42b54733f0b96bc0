#pragma once

#include <QByteArray>
#include <QString>

// How a settings text file (registry export, defaults file) is encoded.
// Files made on Windows come as UTF-16LE with a byte-order mark (regedit)
// or in the Windows-1252 code page (editors of the defaults file); files
// made here are UTF-8.
enum class TextFileEncoding
{
    Utf8,
    Utf8WithBom,
    Utf16LeWithBom,
    Windows1252,
};

struct DecodedTextFile
{
    QString text;
    TextFileEncoding encoding = TextFileEncoding::Utf8;
};

// A byte-order mark decides; without one, bytes that are valid UTF-8 are
// read as UTF-8 and anything else as Windows-1252.
DecodedTextFile DecodeTextFile(const QByteArray& bytes);

// The text in the given encoding, with its byte-order mark. A character
// that Windows-1252 cannot hold makes the whole text UTF-8 instead, so no
// character is ever replaced; encoding tells which was used.
QByteArray EncodeTextFile(const QString& text, TextFileEncoding& encoding);

// Windows-1252 both ways; every byte maps to a character and back, so a
// file read and written again keeps its bytes.
QString FromWindows1252(const QByteArray& bytes);
// False when some character has no Windows-1252 byte.
bool ToWindows1252(const QString& text, QByteArray& bytes);
