#include "KeptRecordIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

TEST(KeptRecordIndex, StoresNothingForConsecutiveRecordsAndEveryNumberOtherwise)
{
    KeptRecordIndex index;
    std::vector<uint32_t> run(200000);
    std::iota(run.begin(), run.end(), 5000u);
    index.append(run);
    EXPECT_EQ(index.size(), 200000u);
    EXPECT_EQ(index.recordAt(0), 5000u);
    EXPECT_EQ(index.recordAt(199999), 204999u);
    EXPECT_EQ(index.bytesUsed(), 0u) << "one stretch of records needs no index";

    const std::vector<uint32_t> gap = {300000, 300002};
    index.append(gap);
    ASSERT_EQ(index.size(), 200002u);
    for (size_t row : {size_t{0}, size_t{65535}, size_t{65536}, size_t{199999}})
        EXPECT_EQ(index.recordAt(row), 5000u + row) << row;
    EXPECT_EQ(index.recordAt(200000), 300000u);
    EXPECT_EQ(index.recordAt(200001), 300002u);
    EXPECT_LT(index.bytesUsed(), 4u * 200002u + 4u * 65536u + 1024u) << "about 4 bytes per row";

    EXPECT_EQ(index.published(), 0u) << "nothing is visible to the reader before it is published";
    index.publish();
    EXPECT_EQ(index.published(), 200002u);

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
    std::thread reader([&] {
        while (!done.load()) {
            const size_t published = index.published();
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
