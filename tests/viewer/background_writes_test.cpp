#include "BackgroundWrites.h"
#include "ViewerTestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills a taken block with size bytes of one letter.
void Fill(AlignedBlock& block, size_t size, char letter)
{
    ASSERT_GE(block.capacity(), size);
    std::memset(block.data(), letter, size);
}

} // namespace

TEST(BackgroundWrites, WritesEveryBlockInTheOrderSent)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QByteArray expected;
    {
        BackgroundWrites writes(out, 2, 8192);
        for (int i = 0; i < 12; ++i) {
            AlignedBlock* block = writes.take();
            ASSERT_NE(block, nullptr);
            const size_t size = 1000 + static_cast<size_t>(i) * 500;
            Fill(*block, size, static_cast<char>('a' + i));
            expected += QByteArray(static_cast<qsizetype>(size), static_cast<char>('a' + i));
            writes.send(size);
        }
        QString error;
        EXPECT_TRUE(writes.finish(&error));
        EXPECT_TRUE(error.isEmpty());
    }
    EXPECT_EQ(out.data(), expected);
}

// After a refused write no block is offered any more, the blocks waiting are
// dropped, and the device's reason comes back.
TEST(BackgroundWrites, AFailedWriteStopsTheFillingAndSaysWhy)
{
    FullDiskDevice out(2 * 4096 + 100);
    BackgroundWrites writes(out, 2, 4096);
    int sent = 0;
    while (AlignedBlock* block = writes.take()) {
        Fill(*block, 4096, static_cast<char>('a' + sent));
        writes.send(4096);
        ASSERT_LT(++sent, 10) << "blocks are still taken after the disk is full";
    }
    QString error;
    EXPECT_FALSE(writes.finish(&error));
    EXPECT_EQ(error, QStringLiteral("No space left on device"));
    EXPECT_EQ(out.written, QByteArray(4096, 'a') + QByteArray(4096, 'b'));
}
