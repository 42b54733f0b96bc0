#pragma once

#include "StatRecord.h"

#include <QString>

// Appends the 264 bytes of one record to the file at path, creating the
// file when it is missing. The record goes out in a single write to a file
// opened for appending, so records of several writers never interleave and
// a reader never sees one half-written. A write cut short (a full disk, a
// size limit) is taken back, so the file never keeps a torn record that
// would shift every later one.
//
// Returns false, with the reason in errorText when given, when the file
// cannot be opened or the record could not be written whole.
bool AppendStatRecord(const QString& path, const StatRecord& record, QString* errorText = nullptr);
