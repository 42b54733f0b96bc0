#include "StatFileReader.h"

#include "RegularFile.h"

#include <cstring>

StatFileReader::StatFileReader(const QString& path) : m_path(path) {}

bool StatFileReader::open()
{
    close();
    m_error.clear();
    // Unbuffered: the reader does its own blocking, a second copy would
    // only cost time. Never a FIFO or another user's link.
    if (!OpenRegularFileForReading(m_file, m_path, &m_error, true))
        return false;
    m_buffer.resize(static_cast<size_t>(kBlockRecords * StatRecord::kSize));
    return true;
}

void StatFileReader::close()
{
    m_file.close();
    m_begin = m_end = 0;
    m_nextIndex = 0;
}

qint64 StatFileReader::recordCount() const
{
    return m_file.isOpen() ? m_file.size() / StatRecord::kSize : 0;
}

bool StatFileReader::seekRecord(qint64 index)
{
    if (!m_file.isOpen() || index < 0 || index > recordCount())
        return false;
    if (!m_file.seek(index * StatRecord::kSize))
        return false;
    m_begin = m_end = 0;
    m_nextIndex = index;
    return true;
}

bool StatFileReader::next(StatRecord& record)
{
    if (m_end - m_begin < StatRecord::kSize && !fill())
        return false;
    record = DecodeStatRecord(m_buffer.data() + m_begin);
    m_begin += StatRecord::kSize;
    ++m_nextIndex;
    return true;
}

bool StatFileReader::readAt(qint64 index, StatRecord& record)
{
    if (!m_file.isOpen() || index < 0 || !m_file.seek(index * StatRecord::kSize))
        return false;
    m_begin = m_end = 0;
    m_nextIndex = index;
    char bytes[StatRecord::kSize];
    qint64 got = 0;
    while (got < StatRecord::kSize) {
        const qint64 n = m_file.read(bytes + got, StatRecord::kSize - got);
        if (n <= 0) {
            // Sequential reading goes on from the record asked for.
            m_file.seek(index * StatRecord::kSize);
            return false;
        }
        got += n;
    }
    record = DecodeStatRecord(bytes);
    m_nextIndex = index + 1;
    return true;
}

// Moves the unread rest (less than one record) to the front and reads on
// until a whole record is there or the file ends.
bool StatFileReader::fill()
{
    if (!m_file.isOpen())
        return false;
    const qsizetype rest = m_end - m_begin;
    if (rest > 0 && m_begin > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, static_cast<size_t>(rest));
    m_begin = 0;
    m_end = rest;
    const qsizetype capacity = static_cast<qsizetype>(m_buffer.size());
    while (m_end < StatRecord::kSize) {
        const qint64 got = m_file.read(m_buffer.data() + m_end, capacity - m_end);
        if (got <= 0)
            return false;
        m_end += got;
    }
    return true;
}
