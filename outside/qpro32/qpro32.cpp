/*
 * Converts dates to day numbers and times to seconds and back, tests for blank text, scrambles
 * bytes with a password and handles 32-bit words. The functions keep no changing state between
 * calls. The date pair shares one epoch and must keep the same offset of 1. Input that cannot be
 * read mostly yields a plain value such as 0 instead of an error.
 */
#include "qpro32.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QDate kEpoch(1980, 1, 1);

// Accepts month-day-year or year-month-day; the place of the four-digit year tells them apart.
// Text in neither form gives a null date, and QDate itself rejects impossible days.
QDate parseDate(const QByteArray& text)
{
    static const QRegularExpression usForm(QStringLiteral("^\\s*(\\d{1,2})-(\\d{1,2})-(\\d{4})\\s*$"));
    static const QRegularExpression isoForm(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const QString s = QString::fromLatin1(text);
    if (const auto m = usForm.match(s); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (const auto m = isoForm.match(s); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

// 64-bit FNV-1a over every byte of the password seeds the keystream, so a
// change to any byte of the password changes the whole keystream.
uint64_t passwordSeed(const QByteArray& password)
{
    uint64_t h = 14695981039346656037ull;
    for (const char c : password) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // Puts the low 8 bits of the length into the top byte of the seed.
    return h ^ (static_cast<uint64_t>(password.size()) << 56);
}

} // namespace

// The epoch itself is day 1, so 02-01-1980, 31 days later, gives 32. An impossible date such as
// 02-30-1980 gives 0.
int Date2Num(const QByteArray& date)
{
    const QDate d = parseDate(date);
    if (!d.isValid())
        return 0;
    return static_cast<int>(kEpoch.daysTo(d)) + 1;
}

// Undoes the offset of 1: 32 gives 1980-02-01, a form Date2Num reads back.
QByteArray Num2Date(int dayNumber)
{
    return kEpoch.addDays(dayNumber - 1).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
}

// Missing fields count as 0 and fields after the third are ignored: 9:05 gives 9 * 3600 + 5 * 60 =
// 32700.
int Time2Num(const QByteArray& time)
{
    const QList<QByteArray> parts = time.trimmed().split(':');
    int fields[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        // Only the leading digits count, so "05pm" reads as 5.
        const QByteArray& p = parts[i];
        int value = 0;
        for (const char c : p) {
            if (c < '0' || c > '9')
                break;
            value = value * 10 + (c - '0');
        }
        fields[i] = value;
    }
    return fields[0] * 3600 + fields[1] * 60 + fields[2];
}

// Hours do not wrap at a day's end: 90000 gives 25:00:00.
QByteArray Num2Time(int secondsOfDay)
{
    const int h = secondsOfDay / 3600;
    const int m = (secondsOfDay % 3600) / 60;
    const int s = secondsOfDay % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

bool Exist(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// A zero byte ends the text, so what follows it is not looked at. Empty text is blank; a tab is
// not.
bool CSNull(const QByteArray& text)
{
    for (const char c : text) {
        if (c == '\0')
            return true;
        if (c != ' ')
            return false;
    }
    return true;
}

bool CSNull(const QString& text)
{
    for (const QChar c : text) {
        if (c == QChar(0))
            return true;
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

// Works in place and keeps the length. The keystream does not depend on the text, so a second call
// with the same password restores it.
void Encrypt2(QByteArray& text, const QByteArray& password)
{
    // Setting the lowest bit keeps the state from being zero, where xorshift would stay forever.
    uint64_t state = passwordSeed(password) | 1u;
    const qsizetype plen = password.size();
    char* data = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // xorshift64* keystream, mixed with the password byte of this position.
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        const uint64_t k = state * 2685821657736338717ull;
        unsigned char key = static_cast<unsigned char>(k >> 56);
        // The test also prevents a modulo by zero for an empty password.
        if (plen > 0)
            key ^= static_cast<unsigned char>(password[i % plen]);
        data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ key);
    }
}

void ReplaceChar(QByteArray& text, const QByteArray& oldChar, const QByteArray& newChar)
{
    if (oldChar.isEmpty() || newChar.isEmpty())
        return;
    // Only the first byte of each argument counts, and every occurrence is replaced.
    text.replace(oldChar.at(0), newChar.at(0));
}

// Lowest byte first: bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513. Missing bytes read as 0.
int32_t CVL(const QByteArray& fourBytes)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t b = i < fourBytes.size() ? static_cast<unsigned char>(fourBytes[i]) : 0u;
        v |= b << (8 * i);
    }
    return static_cast<int32_t>(v);
}

// The result is never negative: -1 gives 65535.
int LoWord(int32_t value)
{
    return static_cast<int>(static_cast<uint32_t>(value) & 0xFFFFu);
}

int32_t ShiftLL(int32_t value, int count)
{
    if (count <= 0)
        return value;
    // C++ leaves a shift by the full width or more undefined, so the result is set here.
    if (count >= 32)
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(value) << count);
}
