#pragma once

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
// growing never copies what is already there.
class KeptRecordIndex
{
public:
    void clear();
    // Adds rows for the given record numbers, which are ascending and above
    // every number added before.
    void append(std::span<const uint32_t> recordNumbers);

    size_t size() const { return m_size; }
    uint32_t recordAt(size_t row) const;
    // The bytes the index holds (for the benchmarks).
    size_t bytesUsed() const;

private:
    static constexpr size_t kChunkRows = 65536;

    void push(uint32_t recordNumber);
    void materialize();

    size_t m_size = 0;
    bool m_consecutive = true; // rows are m_first, m_first + 1, ...
    uint32_t m_first = 0;
    std::vector<std::unique_ptr<uint32_t[]>> m_chunks;
};
