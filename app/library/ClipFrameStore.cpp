/*
 * Collects the decoded pictures of one pass under a byte limit, placing them in one slab when the
 * clip's length is known. The slot handed out is chosen by the number of pictures kept so far, so
 * each slot must be filled and kept before the next is asked for; until then the same memory is
 * returned.
 */
#include "ClipFrameStore.h"

#include <cstdlib>
#include <sys/mman.h>

namespace {

// Large pages make a few page faults of the thousands a clip's pictures
// would take in small ones.
constexpr size_t kLargePage = size_t(2) << 20;

std::shared_ptr<uchar> allocateSlab(qint64 bytes)
{
    // aligned_alloc wants a multiple of the alignment, so 3 MiB becomes 4 MiB.
    const size_t size = (static_cast<size_t>(bytes) + kLargePage - 1) / kLargePage * kLargePage;
    void* memory = std::aligned_alloc(kLargePage, size);
    if (!memory)
        return {};
#ifdef MADV_HUGEPAGE
    madvise(memory, size, MADV_HUGEPAGE);
#endif
    return std::shared_ptr<uchar>(static_cast<uchar*>(memory), [](uchar* p) { std::free(p); });
}

// Runs when the last QImage using the slot goes; a picture still on screen therefore keeps the
// slab alive after drop.
void releaseSlab(void* holder)
{
    delete static_cast<std::shared_ptr<uchar>*>(holder);
}

} // namespace

qint64 ClipFrameStore::bytesFor(QSize size, int64_t pictures)
{
    return static_cast<qint64>(size.width()) * size.height() * 4 * pictures;
}

void ClipFrameStore::start(QSize size, int64_t frames)
{
    drop();
    // An unknown length is let through without a slab; keep then enforces the limit as the bytes
    // add up.
    m_keeping = size.isValid() && (frames <= 0 || bytesFor(size, frames) <= kMaxBytes);
    if (m_keeping && frames > 0) {
        m_slab = allocateSlab(bytesFor(size, frames));
        m_slotSize = size;
        // When the allocation fails there are no slots, but pictures in memory of their own are
        // still kept.
        m_slots = m_slab ? frames : 0;
    }
}

QImage ClipFrameStore::nextSlot() const
{
    const auto index = static_cast<int64_t>(m_kept.size());
    if (!m_keeping || index >= m_slots)
        return {};
    uchar* bits = m_slab.get() + bytesFor(m_slotSize, index);
    // Each picture in the slab holds a share of it.
    return QImage(bits, m_slotSize.width(), m_slotSize.height(), m_slotSize.width() * 4, QImage::Format_RGB32,
                  releaseSlab, new std::shared_ptr<uchar>(m_slab));
}

void ClipFrameStore::keep(const QImage& picture, int64_t number)
{
    if (!m_keeping || m_whole)
        return;
    m_bytes += picture.sizeInBytes();
    if (m_bytes > kMaxBytes) {
        drop();
        return;
    }
    m_kept.push_back({picture, number});
}

void ClipFrameStore::finish()
{
    m_whole = m_keeping && !m_kept.empty();
}

void ClipFrameStore::drop()
{
    m_kept.clear();
    m_kept.shrink_to_fit();
    m_slab.reset();
    m_slots = 0;
    m_bytes = 0;
    m_keeping = false;
    m_whole = false;
}
