// A clip decoded from any bytes: its first frames, never beyond the
// largest picture allowed.

#include "ClipDecoder.h"
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryFile>

int FuzzClipDecoder(const uint8_t* data, size_t size)
{
    // The decoder reads a file, as it does in the program; one file serves
    // every input of the run and goes with it.
    static QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kelvara-fuzz-clip-XXXXXX.avi"));
    if (!file.isOpen() && !file.open())
        return 0;
    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.flush();

    ClipDecoder decoder;
    if (!decoder.open(file.fileName()))
        return 0;
    FuzzCheck(decoder.frameSize().width() <= ClipDecoder::kMaxFrameSide &&
                  decoder.frameSize().height() <= ClipDecoder::kMaxFrameSide,
              "a clip's announced pictures are within the largest allowed");
    QImage image;
    int64_t number = 0;
    int64_t last = -1;
    for (int frames = 0; frames < 16 && decoder.next(image, number); ++frames) {
        FuzzCheck(image.width() <= ClipDecoder::kMaxFrameSide && image.height() <= ClipDecoder::kMaxFrameSide,
                  "no picture beyond the largest allowed is decoded");
        FuzzCheck(number > last, "frame numbers only grow");
        last = number;
    }
    return 0;
}
