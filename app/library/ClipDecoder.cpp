#include "ClipDecoder.h"

#include "RegularFile.h"

#include <QFile>

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// The JPEG variants of the YUV formats are the plain formats at full range;
// naming them so keeps the scaler from warning about each frame.
AVPixelFormat plainFormat(AVPixelFormat format, bool& fullRange)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
        fullRange = true;
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        fullRange = true;
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        fullRange = true;
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        fullRange = true;
        return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P:
        fullRange = true;
        return AV_PIX_FMT_YUV411P;
    default:
        return format;
    }
}

} // namespace

ClipDecoder::ClipDecoder() = default;

ClipDecoder::~ClipDecoder()
{
    close();
}

void ClipDecoder::close()
{
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    m_stream = -1;
    m_lastNumber = -1;
    m_draining = false;
}

bool ClipDecoder::open(const QString& path)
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
    if (avformat_open_input(&m_format, file.constData(), nullptr, nullptr) < 0)
        return false;
    // An AVI header names the codec, the picture size and the frame rate;
    // other files are analysed first (which decodes some of them).
    const AVCodec* decoder = nullptr;
    m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (m_stream < 0 || !decoder || m_format->streams[m_stream]->codecpar->width <= 0 ||
        m_format->streams[m_stream]->avg_frame_rate.num <= 0) {
        if (avformat_find_stream_info(m_format, nullptr) < 0) {
            close();
            return false;
        }
        m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    }
    if (m_stream < 0 || !decoder) {
        close();
        return false;
    }
    AVStream* stream = m_format->streams[m_stream];
    if (stream->codecpar->width > kMaxFrameSide || stream->codecpar->height > kMaxFrameSide) {
        std::fprintf(stderr,
                     "kelvara: the clip %s is not played: its pictures of %dx%d are larger than %dx%d\n",
                     file.constData(), stream->codecpar->width, stream->codecpar->height, kMaxFrameSide,
                     kMaxFrameSide);
        close();
        return false;
    }
    m_codec = avcodec_alloc_context3(decoder);
    if (!m_codec || avcodec_parameters_to_context(m_codec, stream->codecpar) < 0) {
        close();
        return false;
    }
    // One thread: the pictures are small and a clip plays beside the rest
    // of the program.
    m_codec->thread_count = 1;
    // The decoder refuses a picture whose own header (which can differ from
    // the clip's) names more pixels, before it allocates or decodes it.
    m_codec->max_pixels = static_cast<int64_t>(kMaxFrameSide) * kMaxFrameSide;
    if (avcodec_open2(m_codec, decoder, nullptr) < 0 || m_codec->width <= 0 || m_codec->height <= 0) {
        close();
        return false;
    }
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = av_guess_frame_rate(m_format, stream, nullptr);
    m_frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 15.0;
    if (m_frameRate < 0.5 || m_frameRate > 240)
        m_frameRate = 15.0;
    m_startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_packet || !m_frame) {
        close();
        return false;
    }
    return true;
}

QSize ClipDecoder::frameSize() const
{
    return m_codec ? QSize(m_codec->width, m_codec->height) : QSize();
}

int64_t ClipDecoder::frameCount() const
{
    if (!m_format)
        return -1;
    const int64_t frames = m_format->streams[m_stream]->nb_frames;
    return frames > 0 ? frames : -1;
}

bool ClipDecoder::receive(QImage& image, int64_t& frameNumber)
{
    const int width = m_frame->width;
    const int height = m_frame->height;
    if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide)
        return false;
    bool fullRange = m_frame->color_range == AVCOL_RANGE_JPEG;
    const AVPixelFormat source = plainFormat(static_cast<AVPixelFormat>(m_frame->format), fullRange);
    m_scaler = sws_getCachedContext(m_scaler, width, height, source, width, height, AV_PIX_FMT_RGB32,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return false;
    const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
    sws_setColorspaceDetails(m_scaler, coefficients, fullRange ? 1 : 0, coefficients, 1, 0, 1 << 16, 1 << 16);
    // A picture still shared (kept by the player) is not copied only to be
    // overwritten: the new picture gets memory of its own.
    if (image.size() != QSize(width, height) || image.format() != QImage::Format_RGB32 || !image.isDetached())
        image = QImage(width, height, QImage::Format_RGB32);
    uint8_t* target[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int targetStride[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(m_scaler, m_frame->data, m_frame->linesize, 0, height, target, targetStride);
    m_decoded.fetch_add(1, std::memory_order_relaxed);

    const AVStream* stream = m_format->streams[m_stream];
    const int64_t timestamp = m_frame->best_effort_timestamp;
    int64_t number = m_lastNumber + 1;
    if (timestamp != AV_NOPTS_VALUE) {
        const AVRational frameTime = av_inv_q(av_d2q(m_frameRate, 100000));
        const int64_t fromTime = av_rescale_q_rnd(timestamp - m_startTime, stream->time_base, frameTime,
                                                  static_cast<AVRounding>(AV_ROUND_NEAR_INF));
        if (fromTime > m_lastNumber)
            number = fromTime;
    }
    m_lastNumber = number;
    frameNumber = number;
    return true;
}

bool ClipDecoder::next(QImage& image, int64_t& frameNumber)
{
    if (!m_codec)
        return false;
    for (;;) {
        const int received = avcodec_receive_frame(m_codec, m_frame);
        if (received == 0) {
            const bool ok = receive(image, frameNumber);
            av_frame_unref(m_frame);
            if (ok)
                return true;
            continue;
        }
        if (received != AVERROR(EAGAIN) || m_draining)
            return false;
        if (av_read_frame(m_format, m_packet) < 0) {
            m_draining = true;
            // A decoder without delay holds nothing back; asking it to drain
            // only makes some (Motion-JPEG) warn at every end of the clip.
            if (!(m_codec->codec->capabilities & AV_CODEC_CAP_DELAY))
                return false;
            avcodec_send_packet(m_codec, nullptr);
            continue;
        }
        // An empty chunk repeats the picture before it; a damaged packet is
        // skipped and the next one may decode.
        if (m_packet->stream_index == m_stream && m_packet->size > 0)
            avcodec_send_packet(m_codec, m_packet);
        av_packet_unref(m_packet);
    }
}

bool ClipDecoder::rewind()
{
    if (!m_format)
        return false;
    if (av_seek_frame(m_format, m_stream, m_startTime, AVSEEK_FLAG_BACKWARD) < 0) {
        const QString path = m_path;
        return open(path);
    }
    avcodec_flush_buffers(m_codec);
    m_lastNumber = -1;
    m_draining = false;
    return true;
}
