#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

// The most pixels a preview bitmap may have (4096 × 4096); a larger one is
// not decoded at all.
inline constexpr int64_t kMaxPreviewPixels = int64_t{4096} * 4096;

// Reads a Windows bitmap for a preview, whatever the file's name says (the
// hint pictures are bitmaps named ".DAT"). The header is checked before
// anything is decoded: a file that is not a regular file, does not begin
// with "BM" (ReadBitmapSize), claims no pixels or more than maxPixels, or
// is shorter than its uncompressed pixel rows need, gives a null image, as
// does one the decoder refuses.
QImage LoadBitmapPicture(const QString& path, int64_t maxPixels = kMaxPreviewPixels);
