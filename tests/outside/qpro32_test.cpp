/*
 * Pins down the date, time, text, number, scramble and file helpers of qpro32.h by fixed values
 * and round trips. Dates are day numbers with 1 January 1980 as 1, which leaves 0 free as the
 * answer for text that is no date. The tests share no state, and the one that needs a file writes
 * it to a temporary folder of its own.
 */
#include "TestFolders.h"
#include "qpro32.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Qpro32Dates, DayOneIsFirstOfJanuary1980)
{
    EXPECT_EQ(Date2Num("01-01-1980"), 1);
    // Year-first text must be read too: it is what Num2Date writes, and the round trip below feeds
    // it back.
    EXPECT_EQ(Date2Num("1980-01-01"), 1);
    EXPECT_EQ(Date2Num("01-02-1980"), 2);
    EXPECT_EQ(Num2Date(1), QByteArray("1980-01-01"));
}

TEST(Qpro32Dates, RoundTripOverEveryDayThatFitsSixteenBits)
{
    const QDate epoch(1980, 1, 1);
    for (int n = 1; n <= 32767; ++n) {
        const QDate d = epoch.addDays(n - 1);
        const QByteArray us = d.toString(QStringLiteral("MM-dd-yyyy")).toLatin1();
        // ASSERT stops at the first wrong day, where EXPECT could report thousands of them.
        ASSERT_EQ(Date2Num(us), n) << us.constData();
        ASSERT_EQ(Date2Num(Num2Date(n)), n);
        ASSERT_EQ(Num2Date(n), d.toString(Qt::ISODate).toLatin1());
    }
}

TEST(Qpro32Dates, LeapDaysAndTheLastSixteenBitDay)
{
    EXPECT_EQ(Date2Num("02-29-2024") + 1, Date2Num("03-01-2024"));
    EXPECT_EQ(Num2Date(Date2Num("02-29-2000")), QByteArray("2000-02-29"));
    EXPECT_EQ(Date2Num("02-29-2023"), 0) << "not a date";
    const QByteArray last = Num2Date(32767);
    EXPECT_EQ(last, QByteArray("2069-09-16"));
    EXPECT_EQ(Date2Num(last), 32767);
    // 31 December lies 106 days after the last 16-bit day, so the number is 32873: Date2Num itself
    // does not stop at 32767.
    EXPECT_GT(Date2Num("12-31-2069"), 32767) << "beyond 16 bits";
}

TEST(Qpro32Dates, RejectsMalformedText)
{
    for (const char* text : {"", "13-01-2020", "2020/01/01", "abc", "01-32-2020"})
        EXPECT_EQ(Date2Num(text), 0) << text;
}

TEST(Qpro32Times, SecondsOfDayBothWays)
{
    struct Case
    {
        const char* text;
        int seconds;
    } cases[] = {
        {"00:00:00am", 0},     {"09:05:07am", 9 * 3600 + 5 * 60 + 7},
        {"12:00:00pm", 43200}, {"23:59:59pm", 86399},
        {"13:30:00", 48600},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Time2Num(c.text), c.seconds) << c.text;
        // Compared as seconds, not as text: Num2Time writes no am or pm, as 3725 = 3600 + 2 * 60 +
        // 5 shows below.
        EXPECT_EQ(Time2Num(Num2Time(c.seconds)), c.seconds);
    }
    EXPECT_EQ(Num2Time(3725), QByteArray("01:02:05"));
}

TEST(Qpro32Text, CSNullCases)
{
    EXPECT_TRUE(CSNull(QByteArray()));
    EXPECT_TRUE(CSNull(QByteArray("     ")));
    // The explicit length keeps the zero byte in the array. Text ends at that byte, so the letters
    // after it do not count.
    EXPECT_TRUE(CSNull(QByteArray("\0abc", 4)));
    EXPECT_TRUE(CSNull(QByteArray("  \0abc", 6)));
    EXPECT_FALSE(CSNull(QByteArray(" a ")));
    EXPECT_FALSE(CSNull(QByteArray("\tx")));
    EXPECT_TRUE(CSNull(QString()));
    EXPECT_FALSE(CSNull(QStringLiteral("x")));
}

TEST(Qpro32Text, ReplaceCharInPlace)
{
    QByteArray text("a|b|c");
    ReplaceChar(text, "|", " ");
    EXPECT_EQ(text, QByteArray("a b c"));
}

TEST(Qpro32Numbers, CvlLoWordShift)
{
    // The lowest byte comes first, and the length must be given because the text would otherwise
    // end at its first zero byte.
    EXPECT_EQ(CVL(QByteArray("\x01\x00\x00\x00", 4)), 1);
    EXPECT_EQ(CVL(QByteArray("\xff\xff\xff\xff", 4)), -1);
    EXPECT_EQ(CVL(QByteArray("\xfe\xff\xff\xff", 4)), -2);
    EXPECT_EQ(CVL(QByteArray("\x00\x00\x00\x80", 4)), INT32_MIN);
    EXPECT_EQ(CVL(QByteArray("\x78\x56\x34\x12", 4)), 0x12345678);
    EXPECT_EQ(LoWord(0x12345678), 0x5678);
    EXPECT_EQ(LoWord(-1), 65535);
    EXPECT_EQ(ShiftLL(25, 16), 25 << 16);
    EXPECT_EQ(ShiftLL(0xFFFF, 16), static_cast<int32_t>(0xFFFF0000u));
}

TEST(Qpro32Scramble, TwiceGivesTheTextBack)
{
    // The 56 bytes take in the zero after "chest." and the literal's own closing zero, so
    // scrambling must go by the size and not stop at a zero.
    const QByteArray plain("Neck roll: drop your chin slowly to your chest.\0 and on", 56);
    QByteArray text = plain;
    Encrypt2(text, kDataPassword);
    EXPECT_EQ(text.size(), plain.size());
    EXPECT_NE(text, plain);
    Encrypt2(text, kDataPassword);
    EXPECT_EQ(text, plain);
}

TEST(Qpro32Scramble, PasswordsGiveDifferentBytes)
{
    const QByteArray plain(64, ' ');
    QByteArray a = plain, b = plain, c = plain;
    Encrypt2(a, kDataPassword);
    Encrypt2(b, kLanguagePassword);
    Encrypt2(c, "Plum Kite 42?"); // differs in the last byte only
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    int differing = 0;
    // Both started from the same 64 spaces, so a differing byte can only come from the password.
    for (int i = 0; i < 64; ++i)
        differing += a[i] != c[i];
    EXPECT_GT(differing, 32) << "a one-byte change of the password changes the whole keystream";
}

TEST(Qpro32Files, ExistSeesFilesNotFolders)
{
    QTemporaryDir dir;
    EXPECT_FALSE(Exist(dir.filePath("none")));
    EXPECT_FALSE(Exist(dir.path()));
    EXPECT_FALSE(Exist(QString()));
    ASSERT_TRUE(WriteFileBytes(dir.filePath("a.dat"), "x"));
    EXPECT_TRUE(Exist(dir.filePath("a.dat")));
}
