#pragma once

#include "StatRecord.h"

#include <QtEndian>

#include <cstdint>
#include <functional>

class QFile;
class QIODevice;
class QString;

// The number of whole records in a statistics file of that many bytes. A
// trailing part shorter than a record is what an interrupted write leaves
// behind and is not read. Rows are counted in an int, which bounds the
// number of records read (about 560 GB of records).
int StatRecordCount(qint64 bytes);

// Opens a statistics file for reading. With createMissing, a missing file
// is created empty first, so that it shows as an empty list. A link of
// another user, a FIFO, a device or a folder is refused at once, with the
// reason in error.
bool OpenStatFile(QFile& file, const QString& path, bool createMissing, QString* error = nullptr);

// Reads records 0 to recordCount - 1 from the start of the device in large
// blocks and hands each block to onBlock (the bytes, the number of its
// first record, the number of records). onBlock returns false to stop.
// False when a read fails before the end.
bool ReadRecordBlocks(QIODevice& device, int recordCount,
                      const std::function<bool(const char* data, int firstRecord, int count)>& onBlock);

// The fields of a record lying at data, read without decoding the rest.
inline int16_t RecordDay(const char* data)
{
    return qFromLittleEndian<int16_t>(data);
}
inline int32_t RecordSeconds(const char* data)
{
    return qFromLittleEndian<int32_t>(data + 2);
}
inline int16_t RecordAction(const char* data)
{
    return qFromLittleEndian<int16_t>(data + 6);
}
