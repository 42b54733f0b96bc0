#pragma once

#include <QByteArray>
#include <QString>

// The statistics file and the export hold text in Windows-1252; the
// windows show it as Unicode. Every byte has a character, so names read
// from a record come back unchanged when written out again.

// The Unicode text of Windows-1252 bytes.
QString ViewerTextFromAnsi(const QByteArray& bytes);
// The Windows-1252 bytes of a text; a character the code page lacks
// becomes "?".
QByteArray ViewerTextToAnsi(const QString& text);
