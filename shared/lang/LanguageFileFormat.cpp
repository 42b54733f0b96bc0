/*
 * Converts language files between plain and stored form. Both directions make the same Encrypt2
 * call with the same password, so reading back relies on a second pass undoing the first,
 * separately for marker and body.
 */
#include "LanguageFileFormat.h"

#include "qpro32.h"

QByteArray EncodeLanguageFile(const QByteArray& plainBody)
{
    QByteArray marker(kLanguageMarker);
    QByteArray body = plainBody;
    Encrypt2(marker, kLanguagePassword);
    Encrypt2(body, kLanguagePassword);
    return marker + body;
}

std::optional<QByteArray> DecodeLanguageFile(const QByteArray& stored)
{
    if (stored.size() < 3)
        return std::nullopt;
    QByteArray marker = stored.left(3);
    Encrypt2(marker, kLanguagePassword);
    if (marker != kLanguageMarker)
        return std::nullopt;
    QByteArray body = stored.mid(3);
    Encrypt2(body, kLanguagePassword);
    return body;
}
