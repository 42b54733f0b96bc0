/*
 * Pulls PCM out of a media file with FFmpeg: packets are read from the container, decoded into
 * frames and resampled into a buffer of pending samples. Reading drives it all; more is decoded
 * only when the pending samples are used up. A successful open comes first, and a failed one
 * leaves the object closed, so that reading then gives nothing. There is no locking here, so a
 * caller with several threads must keep their calls apart.
 */
#include "AudioDecoder.h"

#include "RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

AudioDecoder::AudioDecoder() = default;

AudioDecoder::~AudioDecoder()
{
    close();
}

void AudioDecoder::close()
{
    // These functions accept null and set the pointer to null, so this works on a half-opened
    // decoder and can be repeated. m_path is kept.
    swr_free(&m_resampler);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    m_stream = -1;
    m_draining = false;
    m_atEnd = false;
    m_pending.clear();
    m_pendingOffset = 0;
}

bool AudioDecoder::open(const QString& path)
{
    close();
    m_path = path;
    // The libraries would wait on a FIFO for ever and read a device without
    // end: only a regular file is opened.
    QFile checked;
    if (!OpenRegularFileForReading(checked, path))
        return false;
    checked.close();
    const QByteArray file = path.toUtf8();
    // On failure avformat_open_input leaves m_format null, so there is nothing to close yet.
    if (avformat_open_input(&m_format, file.constData(), nullptr, nullptr) < 0)
        return false;
    if (avformat_find_stream_info(m_format, nullptr) < 0) {
        close();
        return false;
    }
    const AVCodec* decoder = nullptr;
    // Picks the stream FFmpeg rates best, together with a decoder for it; the result is negative
    // when there is none.
    m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (m_stream < 0 || !decoder) {
        close();
        return false;
    }
    m_codec = avcodec_alloc_context3(decoder);
    if (!m_codec || avcodec_parameters_to_context(m_codec, m_format->streams[m_stream]->codecpar) < 0 ||
        avcodec_open2(m_codec, decoder, nullptr) < 0) {
        close();
        return false;
    }
    // Files that do not name their channel order get the usual order for
    // their channel count, which the resampler needs.
    AVChannelLayout inLayout;
    if (m_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || m_codec->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&inLayout, std::max(1, m_codec->ch_layout.nb_channels));
    else
        av_channel_layout_copy(&inLayout, &m_codec->ch_layout);
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, kChannels);
    const int made = swr_alloc_set_opts2(&m_resampler, &outLayout, AV_SAMPLE_FMT_S16, kSampleRate, &inLayout,
                                         m_codec->sample_fmt, m_codec->sample_rate, 0, nullptr);
    // The resampler has copies of its own, so both layouts are released whether or not it was
    // made.
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (made < 0 || swr_init(m_resampler) < 0) {
        close();
        return false;
    }
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_packet || !m_frame) {
        close();
        return false;
    }
    return true;
}

int64_t AudioDecoder::durationMs() const
{
    if (!m_format)
        return -1;
    if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        return av_rescale(m_format->duration, 1000, AV_TIME_BASE);
    // m_format is set only together with a valid m_stream, because each failure in open() after
    // the file is opened closes it again.
    const AVStream* stream = m_format->streams[m_stream];
    // This length is in the stream's own time base: 110250 units of 1/44100 s give 2500 ms.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
    return -1;
}

// Appends the resampled frame to m_pending; a null frame fetches what the resampler still holds.
// False means that the conversion failed.
bool AudioDecoder::convert(const AVFrame* frame)
{
    // An upper bound in samples per channel, counting those the resampler has buffered; the
    // surplus is cut off after the conversion.
    const int room = swr_get_out_samples(m_resampler, frame ? frame->nb_samples : 0);
    if (room <= 0)
        return true;
    // Samples already handed out are dropped before the buffer grows.
    if (m_pendingOffset > 0) {
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingOffset));
        m_pendingOffset = 0;
    }
    const size_t before = m_pending.size();
    m_pending.resize(before + static_cast<size_t>(room) * kChannels);
    uint8_t* out = reinterpret_cast<uint8_t*>(m_pending.data() + before);
    const int got = swr_convert(m_resampler, &out, room,
                                frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                                frame ? frame->nb_samples : 0);
    // With room 1200 and got 1150 the buffer grew by 2400 values and now keeps 2300 of them. An
    // error brings it back to its former size.
    m_pending.resize(before + static_cast<size_t>(std::max(got, 0)) * kChannels);
    return got >= 0;
}

// Decodes until new samples are pending or the stream has ended.
bool AudioDecoder::decodeMore()
{
    while (!m_atEnd) {
        // Output is asked for before input is given: the decoder may hold several frames from one
        // packet, and takes a new packet once it reports EAGAIN.
        const int received = avcodec_receive_frame(m_codec, m_frame);
        if (received == 0) {
            const bool ok = convert(m_frame);
            av_frame_unref(m_frame);
            if (!ok) {
                m_atEnd = true;
                return false;
            }
            if (m_pendingOffset < m_pending.size())
                return true;
            // The resampler may hold back its first samples, so a frame can yield nothing yet.
            continue;
        }
        if (received == AVERROR_EOF) {
            convert(nullptr); // what the resampler still holds
            m_atEnd = true;
            return m_pendingOffset < m_pending.size();
        }
        if (received != AVERROR(EAGAIN)) {
            m_atEnd = true;
            return false;
        }
        if (m_draining) {
            // A drained decoder that still asks for input has nothing more.
            m_atEnd = true;
            return m_pendingOffset < m_pending.size();
        }
        // The decoder wants input.
        const int readResult = av_read_frame(m_format, m_packet);
        if (readResult < 0) {
            m_draining = true;
            // The end of the file and a read error are treated alike: a null packet makes the
            // decoder hand out the frames it has kept back.
            avcodec_send_packet(m_codec, nullptr);
            continue;
        }
        if (m_packet->stream_index == m_stream && m_packet->size > 0) {
            // A damaged packet is skipped; the next one may decode.
            avcodec_send_packet(m_codec, m_packet);
        }
        av_packet_unref(m_packet);
    }
    return false;
}

int AudioDecoder::read(int16_t* out, int frames)
{
    if (!m_codec)
        return 0;
    int written = 0;
    while (written < frames) {
        if (m_pendingOffset >= m_pending.size() && !decodeMore())
            break;
        // Samples are counted singly but handed out in stereo frames. For 1024 frames with 600
        // pending, 600 are copied, more is decoded, and 424 follow.
        const size_t available = (m_pending.size() - m_pendingOffset) / kChannels;
        const size_t take = std::min<size_t>(available, static_cast<size_t>(frames - written));
        std::memcpy(out + static_cast<size_t>(written) * kChannels, m_pending.data() + m_pendingOffset,
                    take * kChannels * sizeof(int16_t));
        m_pendingOffset += take * kChannels;
        written += static_cast<int>(take);
    }
    return written;
}

bool AudioDecoder::rewind()
{
    if (!m_format)
        return false;
    const AVStream* stream = m_format->streams[m_stream];
    // A stream's timestamps need not begin at zero.
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    if (av_seek_frame(m_format, m_stream, start, AVSEEK_FLAG_BACKWARD) < 0) {
        // A file that cannot seek is opened anew.
        const QString path = m_path;
        // open() closes everything first, so no old samples survive. If it fails, read() returns 0
        // from then on.
        return open(path);
    }
    // Drops frames from the old position and ends draining, so that the decoder accepts packets
    // again.
    avcodec_flush_buffers(m_codec);
    // The resampler may hold samples of the end; they are not heard again.
    swr_close(m_resampler);
    // swr_close keeps the configured formats, so the resampler can start again without being set
    // up anew.
    swr_init(m_resampler);
    m_draining = false;
    m_atEnd = false;
    m_pending.clear();
    m_pendingOffset = 0;
    return true;
}
