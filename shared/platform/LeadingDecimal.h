#pragma once

#include <QStringView>

// The number a text begins with, as a number field of a dialog reads it:
// blanks before it are skipped, then an optional sign, digits with an
// optional decimal point and fraction, and an optional exponent ("1e3",
// "2.5E-1"). Reading stops at the first character that does not fit; a
// text that does not begin with a number reads as 0. A value too large
// for a double gives the largest double of its sign.
double LeadingDecimal(QStringView text);
