#include "ClipFrameStore.h"

qint64 ClipFrameStore::bytesFor(QSize size, int64_t pictures)
{
    return static_cast<qint64>(size.width()) * size.height() * 4 * pictures;
}

void ClipFrameStore::start(QSize size, int64_t frames)
{
    drop();
    m_keeping = size.isValid() && (frames <= 0 || bytesFor(size, frames) <= kMaxBytes);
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
    m_bytes = 0;
    m_keeping = false;
    m_whole = false;
}
