#pragma once

#include "StatRecord.h"

#include <QFile>
#include <QString>

#include <vector>

// Reads the records of a statistics file one after another from the start,
// fetching many records per read so that files of millions of records go
// quickly. It hands out every whole record as it lies in the file (records
// with a Day below 1 too: which records to show is the caller's choice). A
// trailing part shorter than one record, which only an interrupted write
// leaves, marks the end of the data and is never taken for a record; should
// the file grow meanwhile, a later call reads on from there.
//
// The file is opened for reading only and never held open longer than the
// reader lives.
class StatFileReader
{
public:
    // Records fetched per read: about one MiB.
    static constexpr qsizetype kBlockRecords = 4096;

    explicit StatFileReader(const QString& path);

    // Opens the file for reading; false when it cannot be opened or is no
    // regular file (a FIFO, a device) or another user's link.
    bool open();
    QString errorString() const { return m_error.isEmpty() ? m_file.errorString() : m_error; }
    void close();

    // The number of whole records the file holds now.
    qint64 recordCount() const;
    // Places the reader before the record with this index (0 is the first);
    // false when the index is negative or beyond the end of the data.
    bool seekRecord(qint64 index);
    // The index of the record that next() reads next.
    qint64 nextIndex() const { return m_nextIndex; }

    // Reads the next record; false at the end of the data or on a read error.
    bool next(StatRecord& record);
    // Reads the record with this index alone, without fetching a block, and
    // places the reader after it; false when there is no whole record there.
    bool readAt(qint64 index, StatRecord& record);

private:
    bool fill();

    QString m_path;
    QString m_error; // why open failed
    QFile m_file;
    std::vector<char> m_buffer;
    qsizetype m_begin = 0; // first unread byte in m_buffer
    qsizetype m_end = 0;   // end of the bytes read into m_buffer
    qint64 m_nextIndex = 0;
};
