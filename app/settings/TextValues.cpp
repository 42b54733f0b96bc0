/*
 * Reads the integer at the start of a text, with one template serving both UTF-16 and byte strings
 * through a character accessor.
 */
#include "TextValues.h"

#include <QString>

#include <limits>

namespace {

template <typename CharAt> int64_t leadingNumber(qsizetype size, CharAt charAt)
{
    qsizetype i = 0;
    while (i < size && (charAt(i) == ' ' || charAt(i) == '\t'))
        ++i;
    bool negative = false;
    if (i < size && (charAt(i) == '+' || charAt(i) == '-')) {
        negative = charAt(i) == '-';
        ++i;
    }
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (; i < size && charAt(i) >= '0' && charAt(i) <= '9'; ++i) {
        const int digit = charAt(i) - '0';
        // The test comes before the multiplication, so nothing overflows: after 922337203685477580
        // a digit 7 still fits exactly, while 8 gives the limit. Further digits keep it there.
        value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace

int64_t LeadingNumber(QStringView text)
{
    return leadingNumber(text.size(), [&](qsizetype i) { return text.at(i).unicode(); });
}

int64_t LeadingNumber(const QByteArray& text)
{
    return leadingNumber(text.size(), [&](qsizetype i) { return static_cast<unsigned char>(text.at(i)); });
}
