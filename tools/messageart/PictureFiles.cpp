/*
 * Encodes an image into a QSaveFile and commits it only after the encoder has succeeded.
 */
#include "PictureFiles.h"

#include <QImageWriter>
#include <QSaveFile>

bool SavePicture(const QImage& image, const QString& path, const QByteArray& format, QString* error,
                 int quality)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, format);
    // A negative quality leaves the writer's own default in place.
    if (quality >= 0)
        writer.setQuality(quality);
    // Qt writes a bitmap of an image without alpha at 24 bits per pixel.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB888);
    // After a failed write commit is not reached, and a file already at the path stays as it was.
    if (!writer.write(pixels) || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
        return false;
    }
    return true;
}
