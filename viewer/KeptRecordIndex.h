#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The record numbers of the listed records, row by row, in file order.
//
// The rows are held as runs of consecutive records: each run costs its
// first row and its first record number, whatever its length. A whole file,
// one stretch of dates or one computer's records is one run; a name filter
// over interleaved records makes many. Finding a row's record is a binary
// search over the runs.
//
// One thread appends and publishes; another may read every row published
// so far at the same time. The runs live in fixed chunks, and the table of
// chunks is sized at the start for the most runs there can be, so nothing a
// reader may look at ever moves.
class KeptRecordIndex
{
public:
    // An index for at most maxRows rows.
    explicit KeptRecordIndex(size_t maxRows = 0);

    // Writer: adds rows for the given record numbers, which are ascending
    // and above every number added before.
    void append(std::span<const uint32_t> recordNumbers);
    // Writer: makes the rows added so far visible to the reader.
    void publish();
    // Rows added by the writer (published or not).
    size_t size() const { return m_size; }

    // Reader: the rows that may be read.
    size_t published() const { return m_published.load(std::memory_order_acquire); }
    // The record number of a row below published() (or below size() on the
    // writer's thread).
    uint32_t recordAt(size_t row) const;
    // The number of runs of consecutive records.
    size_t runs() const { return m_runs.load(std::memory_order_acquire); }
    // The bytes the index holds (for the benchmarks).
    size_t bytesUsed() const;

private:
    struct Run
    {
        uint32_t firstRow;
        uint32_t firstRecord;
    };
    static constexpr size_t kChunkRuns = 8192;

    const Run& runAt(size_t run) const { return m_chunks[run / kChunkRuns][run % kChunkRuns]; }
    void addRun(uint32_t firstRow, uint32_t firstRecord);

    size_t m_size = 0;
    uint32_t m_nextRecord = 0; // the record that would extend the last run
    // Every run below this count is complete; the last one may still grow,
    // which changes nothing stored.
    std::atomic<size_t> m_runs = 0;
    std::atomic<size_t> m_published = 0;
    std::vector<std::unique_ptr<Run[]>> m_chunks;
};
