/*
 * Checks both ways of decoding Windows-1252, the normal function and the table, the latter against
 * Qt's codec where there is one.
 */
#include "Windows1252.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

TEST(Windows1252, DecodesTheBytesThatDifferFromLatin1)
{
    EXPECT_EQ(FromWindows1252("\x80\x8a\x99\x9f"), QStringLiteral(u"€Š™Ÿ"));
    EXPECT_EQ(FromWindows1252("plain \xe9\xff"), QStringLiteral(u"plain éÿ"));
    // The length is given because the text would otherwise end at the zero byte, which must come
    // out as a character.
    EXPECT_EQ(FromWindows1252(QByteArrayView("a\0b", 3)), QString(QStringLiteral("a")) + QChar(0) + "b");
}

TEST(Windows1252, FallbackTableAgreesWithQtForEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString fromTable = FromWindows1252Table(all);
    ASSERT_EQ(fromTable.size(), 256);
    EXPECT_EQ(fromTable[0x80], QChar(0x20AC));
    // 0x81 has no character in Windows-1252 and keeps its number.
    EXPECT_EQ(fromTable[0x81], QChar(0x81));
    EXPECT_EQ(fromTable[0x9F], QChar(0x178));
    EXPECT_EQ(fromTable[0xA0], QChar(0xA0));

    QStringDecoder qt("Windows-1252");
    if (!qt.isValid())
        GTEST_SKIP() << "this Qt has no Windows-1252 codec";
    const QString fromQt = qt.decode(all);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(fromTable[b], fromQt[b]) << "byte " << b;
}
