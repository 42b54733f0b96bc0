#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Writes a picture in a file format, atomically: the file appears under its
// name only when complete. Bitmaps are written with 24 bits per pixel.
bool SavePicture(const QImage& image, const QString& path, const QByteArray& format, QString* error,
                 int quality = -1);
