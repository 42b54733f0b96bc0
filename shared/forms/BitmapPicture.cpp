#include "BitmapPicture.h"

#include "FormHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <cstdlib>

namespace {

// What the headers of a bitmap file say about its pixel rows.
struct BitmapLayout
{
    int64_t width = 0;
    int64_t height = 0;
    int64_t bitsPerPixel = 0;
    int64_t pixelOffset = 0;
    bool uncompressed = false;
};

// Reads the file header and the information header: the old 12-byte core
// header with 16-bit sizes, or the 40-byte header and its larger followers.
bool readLayout(QFile& file, BitmapLayout& layout)
{
    const QByteArray header = file.read(34);
    if (header.size() < 26 || !header.startsWith("BM"))
        return false;
    const char* bytes = header.constData();
    layout.pixelOffset = qFromLittleEndian<uint32_t>(bytes + 10);
    const uint32_t infoSize = qFromLittleEndian<uint32_t>(bytes + 14);
    if (infoSize == 12) {
        layout.width = qFromLittleEndian<uint16_t>(bytes + 18);
        layout.height = qFromLittleEndian<uint16_t>(bytes + 20);
        layout.bitsPerPixel = qFromLittleEndian<uint16_t>(bytes + 24);
        layout.uncompressed = true;
        return true;
    }
    if (infoSize < 40 || header.size() < 34)
        return false;
    layout.width = qFromLittleEndian<int32_t>(bytes + 18);
    layout.height = std::abs(int64_t{qFromLittleEndian<int32_t>(bytes + 22)});
    layout.bitsPerPixel = qFromLittleEndian<uint16_t>(bytes + 28);
    const uint32_t compression = qFromLittleEndian<uint32_t>(bytes + 30);
    // Plain rows, also with colour masks; run-length data has no fixed size.
    layout.uncompressed = compression == 0 || compression == 3 || compression == 6;
    return true;
}

} // namespace

QImage LoadBitmapPicture(const QString& path, int64_t maxPixels)
{
    // A pipe or a device would keep the reader waiting.
    if (!QFileInfo(path).isFile())
        return {};
    int32_t width = 0;
    int32_t height = 0;
    if (!ReadBitmapSize(path, width, height))
        return {};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    BitmapLayout layout;
    if (!readLayout(file, layout))
        return {};
    if (layout.width <= 0 || layout.height <= 0 || layout.width * layout.height > maxPixels)
        return {};
    if (layout.uncompressed) {
        const int64_t rowBytes = (layout.width * layout.bitsPerPixel + 31) / 32 * 4;
        if (layout.bitsPerPixel <= 0 || file.size() < layout.pixelOffset + rowBytes * layout.height)
            return {};
    }
    file.close();

    QImageReader reader(path, "bmp");
    reader.setDecideFormatFromContent(false);
    // The decoder reports a top-down bitmap with a negative height.
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() == 0 ||
        int64_t{size.width()} * std::abs(int64_t{size.height()}) > maxPixels)
        return {};
    return reader.read();
}
