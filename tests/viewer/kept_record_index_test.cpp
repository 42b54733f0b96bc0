/*
 * Checks an index that maps a row to the number of the record shown there and keeps stretches of
 * consecutive numbers as runs. The writer appends blocks of ascending numbers and then publishes;
 * a reader takes the published count first and asks only for rows below it. The tests compare
 * lookups with a plain vector, count the runs, let a reader and a writer work in two threads, and
 * bound the memory used.
 */
#include "KeptRecordIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

TEST(KeptRecordIndex, ConsecutiveRecordsAreOneRunAndAGapStartsAnother)
{
    KeptRecordIndex index;
    std::vector<uint32_t> run(200000);
    std::iota(run.begin(), run.end(), 5000u);
    index.append(run);
    EXPECT_EQ(index.size(), 200000u);
    EXPECT_EQ(index.recordAt(0), 5000u);
    EXPECT_EQ(index.recordAt(199999), 204999u);
    EXPECT_EQ(index.runs(), 1u) << "one stretch of records is one run";

    // Neither number continues the one before it: 204999 is followed by 300000, and 300002 leaves
    // out 300001, so one run becomes three.
    const std::vector<uint32_t> gap = {300000, 300002};
    index.append(gap);
    ASSERT_EQ(index.size(), 200002u);
    for (size_t row : {size_t{0}, size_t{65535}, size_t{65536}, size_t{199999}})
        EXPECT_EQ(index.recordAt(row), 5000u + row) << row;
    EXPECT_EQ(index.recordAt(200000), 300000u);
    EXPECT_EQ(index.recordAt(200001), 300002u);
    EXPECT_EQ(index.runs(), 3u) << "each record after a gap starts a run";

    EXPECT_EQ(index.published(), 0u) << "nothing is visible to the reader before it is published";
    index.publish();
    EXPECT_EQ(index.published(), 200002u);

    // The number given here is larger than the rows that follow; three rows must be found all the
    // same.
    KeptRecordIndex sized(1000);
    const std::vector<uint32_t> some = {7, 8, 10};
    sized.append(some);
    sized.publish();
    EXPECT_EQ(sized.recordAt(0), 7u);
    EXPECT_EQ(sized.recordAt(2), 10u);
}

TEST(KeptRecordIndex, AReaderSeesEveryPublishedRowWhileTheWriterGoesOn)
{
    // First a stretch of consecutive records (stored as nothing), then rows
    // with gaps, which turn the index into chunks while the reader reads.
    std::vector<uint32_t> numbers(150000);
    std::iota(numbers.begin(), numbers.end(), 10u);
    for (uint32_t r = 200000; numbers.size() < 600000; r += 3)
        numbers.push_back(r);

    KeptRecordIndex index(numbers.size());
    std::atomic<bool> done = false;
    std::atomic<size_t> mismatches = 0;
    std::atomic<size_t> reads = 0;
    // The vector is complete before this thread starts and is not changed afterwards, so both
    // threads read it without a lock.
    std::thread reader([&] {
        while (!done.load()) {
            const size_t published = index.published();
            // With nothing published, published - 1 would wrap around to the largest size_t.
            if (published == 0)
                continue;
            for (const size_t row : {size_t{0}, published / 2, published - 1}) {
                if (index.recordAt(row) != numbers[row])
                    ++mismatches;
                ++reads;
            }
        }
    });
    for (size_t at = 0; at < numbers.size(); at += 500) {
        const size_t count = std::min<size_t>(500, numbers.size() - at);
        index.append(std::span(numbers).subspan(at, count));
        index.publish();
        // Now and then the writer waits for the reader to read, so the two
        // interleave however the threads are scheduled.
        if (at % 50000 == 0) {
            // This happens on every hundredth block, twelve times in all. The block is published
            // before the wait, so the reader has rows to read and the loop can end.
            const size_t before = reads.load();
            while (reads.load() <= before)
                std::this_thread::yield();
        }
    }
    done = true;
    reader.join();

    EXPECT_EQ(mismatches.load(), 0u);
    EXPECT_GT(reads.load(), 0u);
    ASSERT_EQ(index.published(), numbers.size());
    for (size_t row = 0; row < numbers.size(); row += 997)
        EXPECT_EQ(index.recordAt(row), numbers[row]) << row;
}

namespace {

// The record numbers a filter keeps out of so many records.
std::vector<uint32_t> KeptNumbers(uint32_t records, const std::function<bool(uint32_t)>& keeps)
{
    std::vector<uint32_t> kept;
    for (uint32_t r = 0; r < records; ++r)
        if (keeps(r))
            kept.push_back(r);
    return kept;
}

} // namespace

TEST(KeptRecordIndex, EveryRowFindsTheRecordANaiveTableHoldsWithOneRunPerStretch)
{
    struct Case
    {
        const char* name;
        std::function<bool(uint32_t)> keeps;
        // How many separate stretches the filter leaves. For the last case the division rounds up:
        // 102999 / 3000 = 34, the final stretch being 99000 to 99999.
        size_t runs;
    };
    constexpr uint32_t kRecords = 100000;
    const Case cases[] = {
        {"none skipped", [](uint32_t) { return true; }, 1},
        {"all skipped", [](uint32_t) { return false; }, 0},
        {"alternating", [](uint32_t r) { return r % 2 == 0; }, kRecords / 2},
        {"skipped at the start", [](uint32_t r) { return r >= 700; }, 1},
        {"skipped at the end", [](uint32_t r) { return r < kRecords - 700; }, 1},
        {"runs at the start and the end", [](uint32_t r) { return r < 10 || r >= kRecords - 10; }, 2},
        {"one damaged record", [](uint32_t r) { return r != 50000; }, 2},
        {"stretches of 1000 every 3000", [](uint32_t r) { return r % 3000 < 1000; },
         (kRecords + 2999) / 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> naive = KeptNumbers(kRecords, c.keeps);
        KeptRecordIndex index(naive.size());
        // Blocks of uneven sizes, as the pass hands them over: runs cross
        // the blocks' borders.
        size_t at = 0;
        // The sizes go 1, 8, 57, 400, 2801, 3212 and so on, and never reach 0, so each pass moves
        // on. With no kept records the loop is skipped and an empty index is published.
        for (size_t block = 1; at < naive.size(); block = block * 7 % 4099 + 1) {
            const size_t count = std::min(block, naive.size() - at);
            index.append(std::span(naive).subspan(at, count));
            at += count;
        }
        index.publish();
        ASSERT_EQ(index.size(), naive.size());
        ASSERT_EQ(index.published(), naive.size());
        EXPECT_EQ(index.runs(), c.runs);
        size_t mismatches = 0;
        for (size_t row = 0; row < naive.size(); ++row)
            mismatches += index.recordAt(row) != naive[row];
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST(KeptRecordIndex, MemoryFollowsTheRunsNotTheRows)
{
    KeptRecordIndex index(3000000);
    std::vector<uint32_t> run(200000);
    std::iota(run.begin(), run.end(), 5000u);
    index.append(run);
    const size_t oneRun = index.bytesUsed();
    for (int i = 0; i < 10; ++i) {
        // run.back() + 1 is worked out before iota overwrites the vector, so each block continues
        // the one before it.
        std::iota(run.begin(), run.end(), run.back() + 1);
        index.append(run);
    }
    EXPECT_EQ(index.size(), 2200000u);
    EXPECT_EQ(index.runs(), 1u);
    EXPECT_EQ(index.bytesUsed(), oneRun) << "more rows of the same run cost nothing";
    // A plain table of these 200000 rows would take 800000 bytes.
    EXPECT_LT(oneRun, 100u * 1024u);

    // A hundred thousand runs of two rows: about 8 bytes per run.
    for (uint32_t r = run.back() + 2; index.runs() < 100001; r += 3) {
        // The first pair starts at run.back() + 2, and a step of 3 leaves one number out after
        // each pair, so no pair joins the run before it.
        const uint32_t pair[] = {r, r + 1};
        index.append(pair);
    }
    // The limit is 800008 + 131072 + 1024 = 932104 bytes, while four bytes for each of the 2400000
    // rows would make 9600000.
    EXPECT_LT(index.bytesUsed(), 100001u * 8u + 2u * 8192u * 8u + 1024u);
    EXPECT_EQ(index.recordAt(2200000), run.back() + 2);
    EXPECT_EQ(index.recordAt(2200001), run.back() + 3);
    EXPECT_EQ(index.recordAt(2200002), run.back() + 5);
}
