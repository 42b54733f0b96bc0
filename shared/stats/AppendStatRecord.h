#pragma once

#include "StatRecord.h"

#include <QString>

// Appends the 264 bytes of one record to the file at path, creating the
// file when it is missing. The record goes out in a single write to a file
// opened for appending, so records of several writers never interleave and
// a reader never sees one half-written. A write cut short (a full disk, a
// size limit) is taken back, and a part of a record left at the end by a
// writer that was killed while it wrote is removed first (noted on
// stderr), so a record reaches the file whole or not at all.
//
// A link of another user, a FIFO, a device or a folder at path is refused
// (see OpenRegularFile). Returns false, with the reason in errorText when
// given, when the file cannot be opened or the record could not be written
// whole.
bool AppendStatRecord(const QString& path, const StatRecord& record, QString* errorText = nullptr);
