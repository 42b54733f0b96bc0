#pragma once

#include "ReplacementFile.h"

#include <QString>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QIODevice;

// Memory at an address and of a size that a file written past the page
// cache takes (ReplacementFile::Writes::Direct).
class AlignedBlock
{
public:
    static constexpr size_t kAlignment = ReplacementFile::kDirectBlock;

    explicit AlignedBlock(size_t capacity = 0);

    char* data() const { return m_data.get(); }
    size_t capacity() const { return m_capacity; }
    // Makes room for at least capacity bytes, keeping the first keep.
    void grow(size_t capacity, size_t keep);

private:
    struct Free
    {
        void operator()(char* data) const;
    };
    std::unique_ptr<char, Free> m_data;
    size_t m_capacity = 0;
};

// Writes blocks to a device in the order given, on a thread of its own, so
// that the next blocks are filled while the disk takes the last ones. A
// few blocks can wait; filling one more waits for the oldest write.
class BackgroundWrites
{
public:
    BackgroundWrites(QIODevice& device, int blocks, size_t blockSize);
    // Waits for the writes under way; those still waiting are dropped.
    ~BackgroundWrites();
    BackgroundWrites(const BackgroundWrites&) = delete;
    BackgroundWrites& operator=(const BackgroundWrites&) = delete;

    // A block free to fill (waiting for one while all are being written or
    // wait to be), or nothing once a write has failed. The caller may
    // exchange the block's memory for that of another AlignedBlock.
    AlignedBlock* take();
    // Writes the first size bytes of the block last taken.
    void send(size_t size);
    // Waits until every block sent is written; false when a write failed,
    // with the device's reason.
    bool finish(QString* error);

private:
    void writeInTurn();

    QIODevice& m_device;
    std::vector<AlignedBlock> m_blocks;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<int> m_free;                    // blocks free to fill
    std::deque<std::pair<int, size_t>> m_queue; // blocks to write, in order
    int m_taken = -1;                           // the block being filled
    bool m_writing = false;                     // a write is under way
    bool m_failed = false;
    bool m_closing = false;
    QString m_error;
    std::thread m_writer;
};
