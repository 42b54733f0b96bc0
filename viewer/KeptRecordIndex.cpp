#include "KeptRecordIndex.h"

#include <algorithm>

KeptRecordIndex::KeptRecordIndex(size_t maxRows) : m_chunks((maxRows + kChunkRuns - 1) / kChunkRuns) {}

void KeptRecordIndex::append(std::span<const uint32_t> recordNumbers)
{
    if (recordNumbers.empty())
        return;
    // Ascending numbers without repeats are consecutive exactly when the
    // last lies as far from the first as the count says: a whole block that
    // goes on from the last run costs nothing.
    if (m_size > 0 && recordNumbers.front() == m_nextRecord &&
        recordNumbers.back() - recordNumbers.front() == recordNumbers.size() - 1) {
        m_size += recordNumbers.size();
        m_nextRecord = recordNumbers.back() + 1;
        return;
    }
    for (const uint32_t record : recordNumbers) {
        if (m_size == 0 || record != m_nextRecord)
            addRun(static_cast<uint32_t>(m_size), record);
        ++m_size;
        m_nextRecord = record + 1;
    }
}

void KeptRecordIndex::addRun(uint32_t firstRow, uint32_t firstRecord)
{
    const size_t run = m_runs.load(std::memory_order_relaxed);
    if (run % kChunkRuns == 0) {
        // Only more runs than announced rows make the table grow (and then
        // nobody may read at the same time).
        if (run / kChunkRuns == m_chunks.size())
            m_chunks.emplace_back();
        m_chunks[run / kChunkRuns] = std::make_unique_for_overwrite<Run[]>(kChunkRuns);
    }
    m_chunks[run / kChunkRuns][run % kChunkRuns] = Run{firstRow, firstRecord};
    m_runs.store(run + 1, std::memory_order_release);
}

void KeptRecordIndex::publish()
{
    m_published.store(m_size, std::memory_order_release);
}

uint32_t KeptRecordIndex::recordAt(size_t row) const
{
    // The last run that starts at or before the row holds it.
    size_t low = 0;
    size_t high = m_runs.load(std::memory_order_acquire);
    while (high - low > 1) {
        const size_t middle = low + (high - low) / 2;
        if (runAt(middle).firstRow <= row)
            low = middle;
        else
            high = middle;
    }
    const Run& run = runAt(low);
    return run.firstRecord + static_cast<uint32_t>(row - run.firstRow);
}

size_t KeptRecordIndex::bytesUsed() const
{
    const size_t runs = m_runs.load(std::memory_order_acquire);
    return (runs + kChunkRuns - 1) / kChunkRuns * kChunkRuns * sizeof(Run) +
           m_chunks.capacity() * sizeof(m_chunks[0]);
}
