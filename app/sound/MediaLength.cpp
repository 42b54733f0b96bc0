#include "MediaLength.h"

int32_t GetMediaLength(SoundContext& sound, const QString& path)
{
    // Paths have no short form here; the device takes an unquoted path with
    // spaces up to its " alias " word.
    sound.device.mciSendStringA(QStringLiteral("Open ") + path + QStringLiteral(" alias MediaFile"));
    sound.device.mciSendStringA(QStringLiteral("Set MediaFile time format milliseconds"));
    QString reply;
    sound.device.mciSendStringA(QStringLiteral("Status MediaFile length"), &reply);
    int32_t length = 0;
    if (!reply.isEmpty()) {
        // The reply's leading whole number.
        const QString text = reply.trimmed();
        qsizetype digits = 0;
        while (digits < text.size() && text[digits].isDigit())
            ++digits;
        length = text.left(digits).toInt();
    }
    sound.device.mciSendStringA(QStringLiteral("Close MediaFile"));
    return length;
}
