#pragma once

#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>

// Encodes frames into an AVI clip of Motion-JPEG frames at a steady frame
// rate by feeding raw pixels to the ffmpeg program. The clip appears under
// its name only when every frame was encoded.
class ClipWriter
{
public:
    ClipWriter(QString ffmpeg, QString output, QSize size, int fps);
    ~ClipWriter();

    bool open(QString* error);
    bool write(const QImage& frame, QString* error);
    bool finish(QString* error);

private:
    QString partName() const { return m_output + QStringLiteral(".part"); }
    QString failure(const QString& what);

    QString m_ffmpeg;
    QString m_output;
    QSize m_size;
    int m_fps;
    QProcess m_process;
    bool m_finished = false;
};
