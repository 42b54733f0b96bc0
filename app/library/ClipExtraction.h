#pragma once

#include <QString>

// Copies the AVI clip of a stretch data file (everything after its header)
// into a new temporary file ending ".Avi" and returns that file's path. A
// file no longer than its header gives an empty clip file. Returns an empty
// text (and a note on stderr), leaving no file behind, when the data file
// cannot be read or the clip cannot be written.
QString ExtractClip(const QString& path);
