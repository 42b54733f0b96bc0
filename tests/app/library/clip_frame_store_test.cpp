/*
 * Checks a store that keeps a clip's decoded pictures in memory only while they fit a byte bound.
 * The calls go in a fixed order: start with the picture size and the announced length, keep the
 * pictures with their frame numbers, then finish, after which isWhole tells whether the full clip
 * is held. A new start drops the previous clip, and nextSlot lends memory to decode into when the
 * length is known.
 */
#include "ClipFrameStore.h"

#include <gtest/gtest.h>

namespace {

QImage picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

} // namespace

TEST(ClipFrameStore, KeepsAClipOnlyWhenItsPicturesFitTheBound)
{
    struct Case
    {
        const char* what;
        QSize size;
        int64_t frames; // announced; -1 unknown
        int pictures;   // offered
        bool whole;
    };
    const QSize big(1024, 1024);
    // The division rounds down, so this is the largest number of such pictures within the bound,
    // and one more goes over it.
    const int fitting = static_cast<int>(ClipFrameStore::kMaxBytes / ClipFrameStore::bytesFor(big, 1));
    // Announced and offered numbers vary separately. With 2 announced and fitting + 1 offered the
    // announcement alone would pass, so the bound must also hold while pictures arrive.
    const Case cases[] = {
        {"the longest bundled stretch clip", QSize(320, 240), 125, 125, true},
        {"exactly the bound", big, fitting, fitting, true},
        {"one picture over the bound", big, fitting + 1, fitting + 1, false},
        {"a length it does not tell, fitting", QSize(320, 240), -1, 100, true},
        {"a length it does not tell, too long", big, -1, fitting + 1, false},
        {"a header that says less than there is", big, 2, fitting + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipFrameStore store;
        store.start(c.size, c.frames);
        for (int n = 0; n < c.pictures; ++n)
            store.keep(picture(c.size), n);
        store.finish();
        EXPECT_EQ(store.isWhole(), c.whole);
        EXPECT_LE(store.bytes(), ClipFrameStore::kMaxBytes);
        if (c.whole) {
            ASSERT_EQ(store.count(), static_cast<size_t>(c.pictures));
            // Frame numbers count from 0, so the last of 125 pictures carries 124.
            EXPECT_EQ(store.number(store.count() - 1), c.pictures - 1);
        } else {
            EXPECT_EQ(store.count(), 0u) << "nothing is held when the clip does not fit";
        }
    }
}

TEST(ClipFrameStore, AStartOverLetsGoOfThePreviousClip)
{
    ClipFrameStore store;
    store.start(QSize(8, 8), 2);
    store.keep(picture(QSize(8, 8)), 0);
    store.keep(picture(QSize(8, 8)), 1);
    store.finish();
    ASSERT_TRUE(store.isWhole());
    store.start(QSize(8, 8), 3);
    EXPECT_FALSE(store.isWhole());
    EXPECT_EQ(store.count(), 0u);
    EXPECT_EQ(store.bytes(), 0);
}

TEST(ClipFrameStore, DecodesIntoMemorySetAsideOnlyWhenTheLengthIsKnown)
{
    const QSize size(16, 8);
    ClipFrameStore store;
    store.start(size, 2);
    QImage held;
    for (int n = 0; n < 2; ++n) {
        QImage slot = store.nextSlot();
        ASSERT_FALSE(slot.isNull());
        EXPECT_EQ(slot.size(), size);
        EXPECT_EQ(slot.format(), QImage::Format_RGB32);
        slot.fill(QColor(10 * (n + 1), 0, 0));
        store.keep(slot, n);
        held = slot;
    }
    EXPECT_TRUE(store.nextSlot().isNull()) << "no memory beyond the announced length";
    // constBits does not detach a shared image, so differing addresses show that the two pictures
    // have separate memory.
    EXPECT_NE(store.picture(0).constBits(), store.picture(1).constBits());
    store.finish();
    // A picture still on screen keeps its memory when the store starts over.
    store.start(size, -1);
    EXPECT_TRUE(store.nextSlot().isNull());
    EXPECT_EQ(held.pixel(15, 7), QColor(20, 0, 0).rgb());
}
