#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct SwrContext;
struct AVPacket;
struct AVFrame;

// Decodes the first audio stream of a media file (WAV, MP3, WMA, Ogg, ...)
// into the one PCM format the output plays: 44100 Hz, two channels,
// interleaved signed 16-bit samples in the machine's byte order.
class AudioDecoder
{
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Opens the file and prepares its decoder; false when the file cannot be
    // read or has no audio that can be decoded.
    bool open(const QString& path);
    const QString& path() const { return m_path; }

    // The playing time in milliseconds as the container tells it without
    // decoding; -1 when it does not say.
    int64_t durationMs() const;

    // Writes up to `frames` stereo frames to out and returns how many were
    // written; fewer only at the end of the stream.
    int read(int16_t* out, int frames);

    // Starts again from the beginning; false when that is not possible.
    bool rewind();

    bool atEnd() const { return m_atEnd && m_pendingOffset >= m_pending.size(); }

private:
    void close();
    bool decodeMore();
    bool convert(const AVFrame* frame);

    QString m_path;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwrContext* m_resampler = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_stream = -1;
    bool m_draining = false; // the file is read to its end; the decoder gives its last frames
    bool m_atEnd = false;
    std::vector<int16_t> m_pending; // converted samples not yet handed out
    size_t m_pendingOffset = 0;
};
