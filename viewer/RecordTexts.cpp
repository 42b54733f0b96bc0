/*
 * Keeps the text of each day and second of day once it has been made, and finds the part of a
 * fixed-size field that lies between its white space. Both tables get their full size at first
 * use, and an empty entry means not made yet.
 */
#include "RecordTexts.h"

#include "qpro32.h"

#include <cstdint>
#include <cstring>

namespace {

bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

const QByteArray& RecordTexts::date(int day)
{
    // Values outside the table share m_other, so the reference returned holds only until the next
    // such call.
    if (day < 0 || day > 0xFFFF) {
        m_other = Num2Date(day);
        return m_other;
    }
    if (m_dates.empty())
        m_dates.resize(0x10000);
    QByteArray& text = m_dates[static_cast<size_t>(day)];
    if (text.isEmpty())
        text = Num2Date(day);
    return text;
}

const QByteArray& RecordTexts::time(int seconds)
{
    if (seconds < 0 || seconds >= 86400) {
        m_other = Num2Time(seconds);
        return m_other;
    }
    if (m_times.empty())
        m_times.resize(86400);
    QByteArray& text = m_times[static_cast<size_t>(seconds)];
    if (text.isEmpty())
        text = Num2Time(seconds);
    return text;
}

TrimmedBytes TrimmedField(const char* field, int size)
{
    // Names are mostly padding: skip whole words of blanks first.
    constexpr uint64_t kBlanks = 0x2020202020202020ull;
    int begin = 0;
    int end = size;
    uint64_t word;
    // For "ANNA" in a field of 128 bytes this takes off 15 words, leaving 8 bytes; the byte loop
    // below removes the last 4 blanks.
    while (end - begin >= 8 && (std::memcpy(&word, field + end - 8, 8), word == kBlanks))
        end -= 8;
    while (begin < end && isWhite(field[begin]))
        ++begin;
    while (end > begin && isWhite(field[end - 1]))
        --end;
    return {field + begin, end - begin};
}
