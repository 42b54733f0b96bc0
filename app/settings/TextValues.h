#pragma once

#include "TrimSpaces.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

// The value of the number a text begins with: leading blanks are skipped,
// then an optional sign and decimal digits are read up to the first other
// character. A text that does not begin with a number gives 0. Values
// beyond what 64 bits hold stay at the largest (or smallest) value.
int64_t LeadingNumber(QStringView text);
int64_t LeadingNumber(const QByteArray& text);

// True when the value fits a signed 16-bit field.
constexpr bool FitsInt16(int64_t value)
{
    return value >= INT16_MIN && value <= INT16_MAX;
}
