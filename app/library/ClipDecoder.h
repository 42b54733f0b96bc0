#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwsContext;

// Decodes the video of a clip (AVI with Motion-JPEG, uncompressed RGB,
// MS Video 1, MS RLE, Cinepak, or anything else the FFmpeg libraries read)
// picture by picture into RGB32 images, each with its frame number.
class ClipDecoder
{
public:
    // Pictures wider or taller than this are refused before they are
    // decoded: a clip of stretches needs a few hundred pixels, and one huge
    // frame would take seconds and gigabytes.
    static constexpr int kMaxFrameSide = 4096;

    ClipDecoder();
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // False when the file cannot be read, is no regular file, holds no
    // video that decodes or announces pictures beyond kMaxFrameSide.
    bool open(const QString& path);
    bool isOpen() const { return m_codec != nullptr; }

    QSize frameSize() const;
    // Frames per second; 15 when the clip does not tell.
    double frameRate() const { return m_frameRate; }
    // The number of frames the clip's header announces (empty frames
    // included); -1 when it does not say.
    int64_t frameCount() const;

    // Decodes the next picture into image (RGB32, reused when it has the
    // size and is not shared) and its frame number counted from 0. Frames that repeat the
    // picture before them (empty chunks) have no picture of their own, so
    // the numbers may jump. A picture beyond kMaxFrameSide is passed over
    // without being decoded. False at the end of the clip.
    bool next(QImage& image, int64_t& frameNumber);

    // Back to the first picture; false when that fails.
    bool rewind();

    // How many pictures next has decoded since the decoder was made.
    int64_t picturesDecoded() const { return m_decoded.load(std::memory_order_relaxed); }

private:
    void close();
    bool receive(QImage& image, int64_t& frameNumber);

    QString m_path;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwsContext* m_scaler = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_stream = -1;
    double m_frameRate = 15.0;
    int64_t m_startTime = 0;   // the first timestamp, in the stream's time base
    int64_t m_lastNumber = -1; // the number of the picture decoded last
    bool m_draining = false;
    std::atomic<int64_t> m_decoded{0}; // read by the interface while a thread decodes
};
