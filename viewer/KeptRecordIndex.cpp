#include "KeptRecordIndex.h"

void KeptRecordIndex::clear()
{
    m_size = 0;
    m_consecutive = true;
    m_first = 0;
    m_chunks.clear();
}

void KeptRecordIndex::append(std::span<const uint32_t> recordNumbers)
{
    for (const uint32_t r : recordNumbers) {
        if (m_consecutive) {
            if (m_size == 0)
                m_first = r;
            if (r == m_first + m_size) {
                ++m_size;
                continue;
            }
            materialize();
        }
        push(r);
    }
}

uint32_t KeptRecordIndex::recordAt(size_t row) const
{
    if (m_consecutive)
        return m_first + static_cast<uint32_t>(row);
    return m_chunks[row / kChunkRows][row % kChunkRows];
}

size_t KeptRecordIndex::bytesUsed() const
{
    return m_chunks.size() * kChunkRows * sizeof(uint32_t) + m_chunks.capacity() * sizeof(m_chunks[0]);
}

void KeptRecordIndex::push(uint32_t recordNumber)
{
    if (m_size % kChunkRows == 0)
        m_chunks.push_back(std::make_unique_for_overwrite<uint32_t[]>(kChunkRows));
    m_chunks.back()[m_size % kChunkRows] = recordNumber;
    ++m_size;
}

void KeptRecordIndex::materialize()
{
    const size_t count = m_size;
    m_consecutive = false;
    m_size = 0;
    for (size_t i = 0; i < count; ++i)
        push(m_first + static_cast<uint32_t>(i));
}
