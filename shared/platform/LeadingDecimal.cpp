/*
 * Copies the characters that form a number into a byte string, with one index moving forward
 * through the text, and leaves the conversion to strtod.
 */
#include "LeadingDecimal.h"

#include <QByteArray>

#include <cmath>
#include <cstdlib>
#include <limits>

double LeadingDecimal(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;

    // Collect the longest prefix that forms a number, then let strtod
    // read it; strtod alone would also take "inf", "nan" and hex forms.
    QByteArray number;
    const auto isDigit = [&](qsizetype at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number.append(static_cast<char>(text[i++].unicode()));
    bool digits = false;
    while (isDigit(i)) {
        number.append(static_cast<char>(text[i++].unicode()));
        digits = true;
    }
    if (i < n && text[i] == u'.') {
        number.append('.');
        ++i;
        while (isDigit(i)) {
            number.append(static_cast<char>(text[i++].unicode()));
            digits = true;
        }
    }
    // A lone sign or point has no digit and gives 0, while ".5" and "5." both count as numbers.
    if (!digits)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // j runs ahead on its own so that an exponent without digits is dropped whole: "2e+" reads
        // as 2.
        qsizetype j = i + 1;
        QByteArray exponent("e");
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent.append(static_cast<char>(text[j++].unicode()));
        if (isDigit(j)) {
            while (isDigit(j))
                exponent.append(static_cast<char>(text[j++].unicode()));
            number.append(exponent);
        }
    }
    const double value = std::strtod(number.constData(), nullptr);
    // strtod gives an infinity on overflow; copysign keeps its sign, so "-1e999" becomes the most
    // negative finite double.
    if (std::isinf(value))
        return std::copysign(std::numeric_limits<double>::max(), value);
    return value;
}
