/*
 * Converts settings text between bytes and QString while remembering how the bytes were encoded,
 * so that a file can be written back the way it came. Decoding looks at the first bytes for a
 * mark, then tries strict UTF-8, and falls back to the code page, which accepts any byte. Encoding
 * goes the other way and may change the encoding it was handed. The code page table serves both
 * directions.
 */
#include "TextFileEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

// The characters of bytes 0x80 to 0x9F; the five bytes that the code page
// leaves undefined map to the control characters of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeBom("\xFF\xFE", 2);

// A damaged UTF-16 file can hold halves of surrogate pairs, which no other
// encoding can carry: each becomes the replacement character, so that the
// text is the same in whatever encoding it is written again.
QString withoutLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A pair is stepped over whole: D83D DE00 stays, while D83D 0041 becomes FFFD 0041. A high
        // half at the very end has no partner and is replaced as well.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

QString FromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // char may be signed; without the cast byte 0x80 could be negative and miss the table.
        // 0x80 gives entry 0, U+20AC, and 0xE9 keeps its value as U+00E9.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

// On false, bytes is left partly filled and must be discarded.
bool ToWindows1252(const QString& text, QByteArray& bytes)
{
    bytes.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes[i] = static_cast<char>(c);
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32; ++k) {
            if (kHighControls[k] == c) {
                found = k;
                break;
            }
        }
        // U+0081 is found at index 1 and gives byte 0x81 again, but U+0080 is not in the table and
        // fails, as do both halves of a surrogate pair.
        if (found < 0)
            return false;
        bytes[i] = static_cast<char>(0x80 + found);
    }
    return true;
}

DecodedTextFile DecodeTextFile(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf16LeBom)) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return {withoutLoneSurrogates(decoder.decode(bytes.mid(2))), TextFileEncoding::Utf16LeWithBom};
    }
    if (bytes.startsWith(kUtf8Bom)) {
        QStringDecoder decoder(QStringConverter::Utf8);
        return {decoder.decode(bytes.mid(3)), TextFileEncoding::Utf8WithBom};
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call: 63 61 66 E9 fails here and is read as Windows-1252, ending in U+00E9.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // decode() converts only when its result becomes a QString, so the text must be made before
    // hasError() is asked.
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return {text, TextFileEncoding::Utf8};
    return {FromWindows1252(bytes), TextFileEncoding::Windows1252};
}

QByteArray EncodeTextFile(const QString& text, TextFileEncoding& encoding)
{
    switch (encoding) {
    case TextFileEncoding::Utf16LeWithBom: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        // The encoder writes no mark unless told to, so it is put in front here.
        return kUtf16LeBom + QByteArray(encoder.encode(text));
    }
    case TextFileEncoding::Utf8WithBom:
        return kUtf8Bom + text.toUtf8();
    case TextFileEncoding::Windows1252: {
        QByteArray bytes;
        if (ToWindows1252(text, bytes))
            return bytes;
        // The caller's variable changes too, so a later write with it stays UTF-8.
        encoding = TextFileEncoding::Utf8;
        return text.toUtf8();
    }
    case TextFileEncoding::Utf8:
        break;
    }
    return text.toUtf8();
}
