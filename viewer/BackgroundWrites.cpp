/*
 * Passes filled blocks to one writer thread and takes them back once written. The caller repeats
 * take(), fill, send(), and calls finish() at the end; a block's index moves from m_free to
 * m_taken to m_queue and back to m_free. m_lock guards these moves, and the one condition
 * m_changed announces them all, which is why it wakes every waiter. The first failed write drops
 * the queue and ends the taking of blocks.
 */
#include "BackgroundWrites.h"

#include <QIODevice>

#include <cstdlib>
#include <cstring>
#include <new>

AlignedBlock::AlignedBlock(size_t capacity)
{
    if (capacity > 0)
        grow(capacity, 0);
}

void AlignedBlock::grow(size_t capacity, size_t keep)
{
    // aligned_alloc wants a size that is a multiple of the alignment, so one byte over a multiple
    // costs a whole further unit.
    capacity = (capacity + kAlignment - 1) / kAlignment * kAlignment;
    std::unique_ptr<char, Free> larger(static_cast<char*>(std::aligned_alloc(kAlignment, capacity)));
    if (!larger)
        throw std::bad_alloc();
    // keep must not exceed the old or the new capacity. The constructor passes 0, as there is no
    // old memory to copy from.
    if (keep > 0)
        std::memcpy(larger.get(), m_data.get(), keep);
    m_data = std::move(larger);
    m_capacity = capacity;
}

void AlignedBlock::Free::operator()(char* data) const
{
    std::free(data);
}

BackgroundWrites::BackgroundWrites(QIODevice& device, int blocks, size_t blockSize) : m_device(device)
{
    m_blocks.reserve(static_cast<size_t>(blocks));
    for (int i = 0; i < blocks; ++i) {
        m_blocks.emplace_back(blockSize);
        m_free.push_back(i);
    }
    // Started last, since the thread uses the blocks at once.
    m_writer = std::thread([this] { writeInTurn(); });
}

BackgroundWrites::~BackgroundWrites()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_closing = true;
        m_queue.clear();
        m_changed.notify_all();
    }
    // Joined outside the lock, which the writer needs to end its last write.
    m_writer.join();
}

AlignedBlock* BackgroundWrites::take()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return !m_free.empty() || m_failed; });
    if (m_failed)
        return nullptr;
    m_taken = m_free.back();
    m_free.pop_back();
    return &m_blocks[static_cast<size_t>(m_taken)];
}

void BackgroundWrites::send(size_t size)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_queue.emplace_back(m_taken, size);
    m_taken = -1;
    m_changed.notify_all();
}

bool BackgroundWrites::finish(QString* error)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return (m_queue.empty() && !m_writing) || m_failed; });
    if (m_failed && error)
        *error = m_error;
    return !m_failed;
}

void BackgroundWrites::writeInTurn()
{
    std::unique_lock<std::mutex> hold(m_lock);
    while (true) {
        m_changed.wait(hold, [this] { return !m_queue.empty() || m_closing; });
        if (m_queue.empty())
            return;
        const auto [block, size] = m_queue.front();
        m_queue.pop_front();
        m_writing = true;
        // The disk is written without the lock, so that take() and send() go on meanwhile.
        hold.unlock();
        const qint64 want = static_cast<qint64>(size);
        const bool written = m_device.write(m_blocks[static_cast<size_t>(block)].data(), want) == want;
        const QString error = written ? QString() : m_device.errorString();
        hold.lock();
        m_writing = false;
        m_free.push_back(block);
        if (!written && !m_failed) {
            m_failed = true;
            m_error = error;
            m_queue.clear();
        }
        m_changed.notify_all();
    }
}
