/*
 * Converts between Windows-1252 bytes and Unicode text, falling back to Latin-1, which differs
 * only at 0x80 to 0x9F, when Qt lacks the codec.
 */
#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString ViewerTextFromAnsi(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray ViewerTextToAnsi(const QString& text)
{
    QStringEncoder encoder("windows-1252", QStringConverter::Flag::Default);
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}
