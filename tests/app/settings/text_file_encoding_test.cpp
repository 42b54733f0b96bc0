/*
 * Decodes bytes to text and encodes them again, checking that the encoding found on reading gives
 * the same bytes on writing. A byte order mark decides first; without one, valid UTF-8 is taken as
 * such and other bytes as Windows-1252.
 */
#include "TextFileEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFileEncodingTest, TheMarkOrTheBytesDecide)
{
    const struct
    {
        QByteArray bytes;
        TextFileEncoding encoding;
        QString text;
    } cases[] = {
        {QByteArray("\xFF\xFE"
                    "A\0\xAC\x20",
                    6),
         TextFileEncoding::Utf16LeWithBom, QStringLiteral("A\u20ac")},
        {QByteArray("\xEF\xBB\xBF"
                    "Caf\xC3\xA9"),
         TextFileEncoding::Utf8WithBom, QStringLiteral("Caf\u00e9")},
        {QByteArray("Caf\xC3\xA9"), TextFileEncoding::Utf8, QStringLiteral("Caf\u00e9")},
        {QByteArray("Caf\xE9 \x80\x81"), TextFileEncoding::Windows1252,
         QStringLiteral("Caf\u00e9 \u20ac\u0081")},
        {QByteArray(), TextFileEncoding::Utf8, QString()},
    };
    // In "Caf\xE9 " the byte E9 is not followed by the bytes UTF-8 needs, so the code page is
    // used. Empty input counts as UTF-8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const DecodedTextFile decoded = DecodeTextFile(c.bytes);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_EQ(decoded.text, c.text);
        // EncodeTextFile may change the encoding passed to it, so it gets a copy.
        TextFileEncoding encoding = decoded.encoding;
        EXPECT_EQ(EncodeTextFile(decoded.text, encoding), c.bytes);
        EXPECT_EQ(encoding, c.encoding);
    }
}

TEST(TextFileEncodingTest, EveryCodePageByteComesBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    QByteArray back;
    // Windows-1252 leaves a few bytes such as 81 without a character; they must map to something
    // that maps back, or files would change when saved.
    ASSERT_TRUE(ToWindows1252(FromWindows1252(all), back));
    EXPECT_EQ(back, all);
}

TEST(TextFileEncodingTest, ACharacterTheCodePageLacksTurnsTheFileToUtf8)
{
    TextFileEncoding encoding = TextFileEncoding::Windows1252;
    EXPECT_EQ(EncodeTextFile(QStringLiteral("Caf\u00e9 \u0416"), encoding),
              QByteArray("Caf\xC3\xA9 \xD0\x96"));
    EXPECT_EQ(encoding, TextFileEncoding::Utf8);
}

// A damaged UTF-16 file can hold half of a surrogate pair, which UTF-8
// cannot carry: it reads as the replacement character, so that the text
// written again in UTF-8 reads back the same.
TEST(TextFileEncodingTest, HalvesOfSurrogatePairsReadAsReplacementCharacters)
{
    // A pair, then a lone high half, then a lone low half.
    const QByteArray bytes("\xFF\xFE"
                           "A\0"
                           "\x3D\xD8\x00\xDE"
                           "\x3D\xD8"
                           "B\0"
                           "\x00\xDE",
                           14);
    const DecodedTextFile decoded = DecodeTextFile(bytes);
    EXPECT_EQ(decoded.encoding, TextFileEncoding::Utf16LeWithBom);
    // After the mark come six units: A, a pair that makes one character, a high half cut off by B,
    // and a low half on its own.
    EXPECT_EQ(decoded.text, QStringLiteral("A\U0001F600\uFFFDB\uFFFD"));
    EXPECT_EQ(DecodeTextFile(decoded.text.toUtf8()).text, decoded.text);
}

} // namespace
