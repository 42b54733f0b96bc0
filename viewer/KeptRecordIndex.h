#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The record numbers of the listed records, row by row, in file order.
//
// While the rows are consecutive records (a whole file without damaged
// days, or one stretch of dates) nothing is stored but the first record
// number. Otherwise each row costs 4 bytes, kept in fixed chunks so that
// growing never copies or moves what is already there.
//
// One thread appends and publishes; another may read every row published
// so far at the same time. The table of chunks is sized at the start for
// the most rows there can be, so it never moves either.
class KeptRecordIndex
{
public:
    // An index for at most maxRows rows.
    explicit KeptRecordIndex(size_t maxRows = 0);

    // Writer: adds rows for the given record numbers, which are ascending
    // and above every number added before.
    void append(std::span<const uint32_t> recordNumbers);
    // Writer: makes the rows added so far visible to the reader.
    void publish() { m_published.store(m_size, std::memory_order_release); }
    // Rows added by the writer (published or not).
    size_t size() const { return m_size; }

    // Reader: the rows that may be read.
    size_t published() const { return m_published.load(std::memory_order_acquire); }
    // The record number of a row below published() (or below size() on the
    // writer's thread).
    uint32_t recordAt(size_t row) const;
    // The bytes the index holds (for the benchmarks).
    size_t bytesUsed() const;

private:
    static constexpr size_t kChunkRows = 65536;

    void materialize();

    size_t m_size = 0;
    uint32_t m_first = 0;
    std::atomic<bool> m_consecutive = true; // rows are m_first, m_first + 1, ...
    std::atomic<size_t> m_published = 0;
    std::vector<std::unique_ptr<uint32_t[]>> m_chunks;
    size_t m_chunksUsed = 0;
};
