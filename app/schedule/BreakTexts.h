#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Looks up a text of the language file by its key.
using LangLookup = std::function<QString(const char* key)>;

// The number in decimal, with a leading zero when it is 9 or less (7 → "07",
// 12 → "12"); a negative number keeps its sign in front ("-05").
QString TwoDigits(int n);

// The tray tip while kelvara sleeps: "2:05 <TrayTipTime>" above an hour
// (minutes always in two digits: "2:5" would read as two and a half hours),
// "<TrayTipOneMinute>" for one minute, otherwise "<minutes> <TrayTipLeft>".
QString TrayTipTimeText(int32_t minutes, const LangLookup& lang);

// The end-of-break window's lblNext: "<NextStretchIn> 30 <Minutes>", a
// negative count by its minus sign in place of the blank, "<Minute>" for 1.
QString DoneNextText(int32_t minutes, const LangLookup& lang);

// The next-break window's NextPrefix: the "NextStretchIn" text and a blank,
// or "Next Stretch in " when the language file has no such text.
QString NextPrefixText(const LangLookup& lang);

// What frmNextBreak.SetLabel shows for the seconds left.
struct NextBreakLabel
{
    QString caption;
    int bar = 0; // 0..100, filling up as the break approaches
};
// "<prefix>mm:ss" below an hour, "<prefix>hh:mm:ss" from an hour on; an
// empty caption and an empty bar at 0 seconds. The bar is the part of
// nextBreakSpan already gone, in whole percent.
NextBreakLabel NextBreakLabelFor(int32_t seconds, int32_t nextBreakSpan, const QString& prefix);

// MessageImageSeconds for a bird picture whose song lasts lengthMs: the
// song's length in seconds plus one, rounded (halves to even); 5 when the
// length is unknown (below 1).
int16_t MessageImageSecondsForSong(qint64 lengthMs);
