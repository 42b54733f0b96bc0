#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

// The pictures of one pass through a clip, kept so that the clip loops
// without decoding them again. A stretch clip is a few seconds of small
// pictures: the longest bundled one, 125 pictures of 320x240, takes 37 MiB.
// A clip whose pictures would take more than kMaxBytes keeps none and is
// decoded on every pass.
class ClipFrameStore
{
public:
    static constexpr qint64 kMaxBytes = qint64(40) << 20;

    // Starts over for a clip of pictures of the given size and the number
    // of frames its header announces (-1 when it does not say). Keeps
    // nothing when that many pictures would not fit.
    void start(QSize size, int64_t frames);
    // A picture to decode the next picture to be kept into: memory set
    // aside at start for the whole clip when its length is known, so that
    // the pass does not ask for new memory picture by picture; a null image
    // when there is none.
    QImage nextSlot() const;
    // Keeps the picture of frame number; lets go of everything once the
    // pictures kept no longer fit.
    void keep(const QImage& picture, int64_t number);
    // The pass reached the end of the clip: what is kept is the whole clip.
    void finish();
    // Lets go of everything and keeps nothing more until the next start.
    void drop();

    bool isKeeping() const { return m_keeping; }
    // True once a whole pass is kept.
    bool isWhole() const { return m_whole; }
    size_t count() const { return m_kept.size(); }
    const QImage& picture(size_t index) const { return m_kept[index].picture; }
    int64_t number(size_t index) const { return m_kept[index].number; }
    qint64 bytes() const { return m_bytes; }

    // The memory the pictures of such a clip take.
    static qint64 bytesFor(QSize size, int64_t pictures);

private:
    struct Kept
    {
        QImage picture;
        int64_t number = 0;
    };
    std::vector<Kept> m_kept;
    // The memory of the pictures of a clip whose length is known, freed
    // when the last picture in it is gone.
    std::shared_ptr<uchar> m_slab;
    QSize m_slotSize;
    int64_t m_slots = 0;
    qint64 m_bytes = 0;
    bool m_keeping = false;
    bool m_whole = false;
};
