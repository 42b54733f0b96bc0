#include "KeptRecordIndex.h"

#include <algorithm>
#include <numeric>

KeptRecordIndex::KeptRecordIndex(size_t maxRows) : m_chunks((maxRows + kChunkRows - 1) / kChunkRows) {}

void KeptRecordIndex::append(std::span<const uint32_t> recordNumbers)
{
    if (recordNumbers.empty())
        return;
    if (m_consecutive.load(std::memory_order_relaxed)) {
        if (m_size == 0)
            m_first = recordNumbers.front();
        // Ascending numbers without repeats are consecutive exactly when the
        // last lies as far from the first as the count says.
        if (recordNumbers.front() == m_first + m_size &&
            recordNumbers.back() - recordNumbers.front() == recordNumbers.size() - 1) {
            m_size += recordNumbers.size();
            return;
        }
        materialize();
    }
    while (!recordNumbers.empty()) {
        if (m_size % kChunkRows == 0) {
            // Only more rows than announced make the table grow (and then
            // nobody may read at the same time).
            if (m_chunksUsed == m_chunks.size())
                m_chunks.emplace_back();
            m_chunks[m_chunksUsed++] = std::make_unique_for_overwrite<uint32_t[]>(kChunkRows);
        }
        const size_t offset = m_size % kChunkRows;
        const size_t count = std::min(kChunkRows - offset, recordNumbers.size());
        std::copy_n(recordNumbers.begin(), count, m_chunks[m_chunksUsed - 1].get() + offset);
        m_size += count;
        recordNumbers = recordNumbers.subspan(count);
    }
}

uint32_t KeptRecordIndex::recordAt(size_t row) const
{
    // Before the switch to chunks they were filled with the same numbers, so
    // a reader that still sees the consecutive form reads the same answer.
    if (m_consecutive.load(std::memory_order_acquire))
        return m_first + static_cast<uint32_t>(row);
    return m_chunks[row / kChunkRows][row % kChunkRows];
}

size_t KeptRecordIndex::bytesUsed() const
{
    return m_chunksUsed * kChunkRows * sizeof(uint32_t) + m_chunks.capacity() * sizeof(m_chunks[0]);
}

void KeptRecordIndex::materialize()
{
    // The chunks take the rows so far before the reader is told to use
    // them.
    for (size_t done = 0; done < m_size; done += kChunkRows) {
        if (m_chunksUsed == m_chunks.size())
            m_chunks.emplace_back();
        std::unique_ptr<uint32_t[]>& chunk = m_chunks[m_chunksUsed++];
        chunk = std::make_unique_for_overwrite<uint32_t[]>(kChunkRows);
        const size_t count = std::min(m_size - done, kChunkRows);
        std::iota(chunk.get(), chunk.get() + count, m_first + static_cast<uint32_t>(done));
    }
    m_consecutive.store(false, std::memory_order_release);
}
