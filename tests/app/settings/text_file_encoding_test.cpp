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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const DecodedTextFile decoded = DecodeTextFile(c.bytes);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_EQ(decoded.text, c.text);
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

} // namespace
