/*
 * Converts text between UTF-8 input, QString and Windows-1252, falling back to Latin-1 when Qt
 * offers no such codec.
 */
#include "Text1252.h"

#include <QStringConverter>

namespace {

constexpr char kCodecName[] = "windows-1252";

} // namespace

std::optional<QByteArray> ToWindows1252(const QString& text)
{
    QStringEncoder encoder(kCodecName);
    if (!encoder.isValid()) {
        // Without the system's codecs only the Latin-1 part is certain.
        for (const QChar c : text) {
            if (c.unicode() > 0xFF)
                return std::nullopt;
        }
        return text.toLatin1();
    }
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QString FromWindows1252(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodecName);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

std::optional<QByteArray> InputTextTo1252(const QByteArray& fileBytes)
{
    // Stateless makes a sequence cut off at the end an error instead of a remainder kept for more
    // input. A lone 0xE9, "é" in Windows-1252, is invalid UTF-8, so such a file passes through
    // unchanged.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(fileBytes);
    if (utf8.hasError())
        return fileBytes;
    return ToWindows1252(text);
}
