#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

// Opening the files the programs read, append to or replace. A file name
// in a shared folder can be a link that another user planted, or a FIFO or
// device that would block the program or be replaced by a regular file.
// These calls refuse a link that belongs to another user (a link of one's
// own is followed) and anything that is not a regular file, and they never
// wait on a FIFO; the reason comes back as text.

// Opens path with the open(2) flags given (O_RDONLY, O_WRONLY | O_APPEND |
// O_CREAT, ...); with O_CREAT a missing file is made with mode (less the
// umask). The descriptor is blocking and closed on exec; -1 on failure,
// with errno set and the reason in error.
int OpenRegularFile(const QString& path, int flags, QString* error = nullptr, int mode = 0666);

// The same for reading through a QFile (unbuffered or not, as asked).
bool OpenRegularFileForReading(QFile& file, const QString& path, QString* error = nullptr,
                               bool unbuffered = false);

// The whole of a regular file that is no larger than maxBytes. Nothing,
// with the reason, when it cannot be opened, is no regular file, is larger
// (said in MB or KB) or a read fails; errno then tells which (ENOENT for a
// missing file, EFBIG for one too large).
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString* error = nullptr);

// Whether the name can be replaced by a new file (what an atomic save does
// by renaming over it): true when nothing is there or a regular file or a
// link of one's own is; false, with the reason, for another user's link or
// anything else that is not a regular file.
bool MayReplace(const QString& path, QString* error = nullptr);

// A byte count for messages: "3 MB", "700 KB", "12 bytes".
QString ByteCountText(qint64 bytes);
