#include "Commands.h"
#include "RegularFile.h"

#include <QFile>

std::optional<QByteArray> ReadInputFile(const QString& path, qint64 maxBytes, const char* what,
                                        QString& error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
        return std::nullopt;
    }
    // One byte more than allowed tells a file that is too large, without
    // reading an endless one (a device, a pipe that never ends) to its end.
    QByteArray bytes = in.read(maxBytes + 1);
    if (in.error() != QFileDevice::NoError) {
        error = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) {
        error = QStringLiteral("%1 is larger than the %2 %3 can be")
                    .arg(path, ByteCountText(maxBytes), QLatin1String(what));
        return std::nullopt;
    }
    return bytes;
}
