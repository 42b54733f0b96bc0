#pragma once

#include <QString>
#include <QTemporaryFile>

#include <memory>

// The text with null characters turned into spaces and the spaces at its
// start and end removed.
QString StripNulls(const QString& text);

// Creates a new empty file, unique and made for this call alone, in the
// system's temporary folder: its name begins with "KLV" and the id of this
// process and an underscore ("KLV4711_"), and ends with the extension given
// ("Avi" or ".Avi"; ".tmp" when empty). Returns its full
// path, or an empty text (and a note on stderr) when no file could be made.
QString MakeTempFileName(const QString& extension);

// As MakeTempFileName, but hands the new file back open for writing, so the
// caller writes the very file that was created. It stays on disk when the
// object goes; nullptr when no file could be made.
std::unique_ptr<QTemporaryFile> CreateTempFile(const QString& extension);
