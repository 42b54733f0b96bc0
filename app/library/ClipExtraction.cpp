/*
 * Copies what follows the header of a stretch data file into a new temporary file, block by block,
 * and returns its name. A single flag carries a failed seek, read or write to the end, where the
 * unfinished file is removed.
 */
#include "ClipExtraction.h"

#include "RegularFile.h"
#include "StretchLibrary.h"
#include "TempFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

namespace {

constexpr qint64 kChunkSize = 4096;

} // namespace

QString ExtractClip(const QString& path)
{
    QFile data;
    QString reason;
    if (!OpenRegularFileForReading(data, path, &reason)) {
        qWarning().noquote() << "Clip not extracted, cannot read" << QDir::toNativeSeparators(path) << "-"
                             << reason;
        return {};
    }
    const std::unique_ptr<QTemporaryFile> clip = CreateTempFile(QStringLiteral("Avi"));
    if (!clip)
        return {};

    // A file shorter than its header would give a negative length; held at 0, the loop is passed
    // over and the empty file counts as success.
    const qint64 remaining = std::max<qint64>(0, data.size() - kStretchClipOffset);
    bool ok = remaining == 0 || data.seek(kStretchClipOffset);
    // One buffer, whatever the size of the clip.
    std::array<char, kChunkSize> buffer;
    for (qint64 copied = 0; ok && copied < remaining;) {
        // With 10000 bytes to copy the blocks are 4096, 4096 and 1808.
        const qint64 want = std::min(kChunkSize, remaining - copied);
        const qint64 got = data.read(buffer.data(), want);
        // A short read is a failure, so a file that shrinks during the copy does not yield a clip
        // cut off unnoticed.
        ok = got == want && clip->write(buffer.data(), got) == got;
        copied += got;
    }
    const QString name = clip->fileName();
    clip->close();
    if (!ok || clip->error() != QFileDevice::NoError) {
        qWarning().noquote() << "Clip not extracted from" << QDir::toNativeSeparators(path) << "-"
                             << (data.error() != QFileDevice::NoError ? data.errorString()
                                                                      : clip->errorString());
        QFile::remove(name);
        return {};
    }
    return StripNulls(name);
}
