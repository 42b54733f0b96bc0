/*
 * Pipes raw frames into an ffmpeg process that writes to a part file, and gives that file its
 * final name at the end. The calls go open, then write for each frame, then finish. Only a finish
 * that got through sets m_finished; in any other case the destructor stops the process and deletes
 * the part file.
 */
#include "ClipWriter.h"

#include <QFile>

ClipWriter::ClipWriter(QString ffmpeg, QString output, QSize size, int fps)
    : m_ffmpeg(std::move(ffmpeg)), m_output(std::move(output)), m_size(size), m_fps(fps)
{
}

// The process is ended and waited for before the part file is removed, so that ffmpeg is no longer
// writing to it.
ClipWriter::~ClipWriter()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
    if (!m_finished)
        QFile::remove(partName());
}

// Adds what ffmpeg has printed on its error channel so far. Reading empties that channel, so a
// later call reports only newer text.
QString ClipWriter::failure(const QString& what)
{
    const QString detail = QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed();
    return detail.isEmpty() ? what : what + QStringLiteral(": ") + detail;
}

bool ClipWriter::open(QString* error)
{
    // Raw video has no header, so pixel format, size and rate have to be told before the input.
    // The output format is named too, because the ending .part gives ffmpeg nothing to choose it
    // by.
    const QStringList args = {QStringLiteral("-hide_banner"),
                              QStringLiteral("-loglevel"),
                              QStringLiteral("error"),
                              QStringLiteral("-y"),
                              QStringLiteral("-f"),
                              QStringLiteral("rawvideo"),
                              QStringLiteral("-pix_fmt"),
                              QStringLiteral("rgb24"),
                              QStringLiteral("-s"),
                              QStringLiteral("%1x%2").arg(m_size.width()).arg(m_size.height()),
                              QStringLiteral("-framerate"),
                              QString::number(m_fps),
                              QStringLiteral("-i"),
                              QStringLiteral("pipe:0"),
                              QStringLiteral("-an"),
                              QStringLiteral("-c:v"),
                              QStringLiteral("mjpeg"),
                              QStringLiteral("-q:v"),
                              QStringLiteral("3"),
                              QStringLiteral("-pix_fmt"),
                              QStringLiteral("yuvj420p"),
                              QStringLiteral("-f"),
                              QStringLiteral("avi"),
                              partName()};
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(m_ffmpeg, args);
    if (!m_process.waitForStarted()) {
        *error = QStringLiteral("cannot start %1: %2").arg(m_ffmpeg, m_process.errorString());
        return false;
    }
    return true;
}

bool ClipWriter::write(const QImage& frame, QString* error)
{
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
    if (rgb.size() != m_size) {
        *error = QStringLiteral("frame of the wrong size");
        return false;
    }
    // Rows go out one at a time because QImage pads each scan line to a multiple of four bytes. A
    // frame 5 pixels wide has 15 bytes of pixels in a 16-byte line, and the padding would shift
    // the picture.
    const qsizetype row = static_cast<qsizetype>(m_size.width()) * 3;
    for (int y = 0; y < rgb.height(); ++y) {
        if (m_process.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), row) != row) {
            *error = failure(QStringLiteral("ffmpeg stopped taking frames"));
            return false;
        }
    }
    // Keep the pipe short so a failing encoder is noticed early.
    while (m_process.bytesToWrite() > 4 * 1024 * 1024) {
        if (!m_process.waitForBytesWritten(30000)) {
            *error = failure(QStringLiteral("ffmpeg stopped taking frames"));
            return false;
        }
    }
    return true;
}

bool ClipWriter::finish(QString* error)
{
    while (m_process.bytesToWrite() > 0) {
        if (!m_process.waitForBytesWritten(30000)) {
            *error = failure(QStringLiteral("ffmpeg stopped taking frames"));
            return false;
        }
    }
    // The end of its input tells ffmpeg that the clip is complete. With the channel left open it
    // would wait for more frames until the two minutes ran out.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(120000) || m_process.exitStatus() != QProcess::NormalExit ||
        m_process.exitCode() != 0) {
        *error = failure(QStringLiteral("ffmpeg failed"));
        return false;
    }
    // QFile::rename does not replace an existing file, so an older clip has to go first. It is
    // given up only after ffmpeg has ended with success.
    QFile::remove(m_output);
    if (!QFile::rename(partName(), m_output)) {
        *error = QStringLiteral("cannot rename %1 to %2").arg(partName(), m_output);
        return false;
    }
    m_finished = true;
    return true;
}
