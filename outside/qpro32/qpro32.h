#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Utility operations shared by kelvara, tallyvue and klvpack.
//
// Day numbers count from day 1 = 1 January 1980, so that every date up to
// 2069 fits a signed 16-bit field. Texts are byte strings in Windows-1252.

// The day number of a date written "mm-dd-yyyy" or "yyyy-mm-dd"; 0 when the
// text is not a valid date.
int Date2Num(const QByteArray& date);
// The date of a day number as "yyyy-mm-dd".
QByteArray Num2Date(int dayNumber);
// The seconds of day of a time written "hh:mm:ss" on the 24-hour clock,
// optionally followed by "am" or "pm" (which does not change the value).
int Time2Num(const QByteArray& time);
// The time of day of a count of seconds as "hh:mm:ss", 24-hour clock.
QByteArray Num2Time(int secondsOfDay);

// True when a file (not a folder) exists at the path.
bool Exist(const QString& path);

// True when the text holds nothing but blanks before its first null
// character or its end.
bool CSNull(const QByteArray& text);
bool CSNull(const QString& text);

// Scrambles the text in place, keeping its length; applying it again with
// the same password restores the text.
void Encrypt2(QByteArray& text, const QByteArray& password);

// Replaces every occurrence of the first character of oldChar by the first
// character of newChar, in place.
void ReplaceChar(QByteArray& text, const QByteArray& oldChar, const QByteArray& newChar);

// The signed 32-bit integer whose little-endian bytes are the first four of
// the text (missing bytes count as 0).
int32_t CVL(const QByteArray& fourBytes);

// The low 16 bits of a 32-bit integer, 0 to 65535.
int LoWord(int32_t value);

// The integer shifted left by count bits (bits shifted out are lost).
int32_t ShiftLL(int32_t value, int count);

// The passwords handed to Encrypt2: the data password scrambles the stretch
// file headers and the distribution records, the language password the
// language files.
inline const QByteArray kDataPassword = QByteArrayLiteral("Plum Kite 42!");
inline const QByteArray kLanguagePassword = QByteArrayLiteral("HarborWindowKeys");
