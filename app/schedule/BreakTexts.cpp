/*
 * Turns counts of minutes, seconds and milliseconds into the captions, bar position and display
 * time used by the tray tip and the break windows. Wording comes in through the caller's lookup or
 * prefix, so the functions keep no state of their own: they choose keys, pad digits and round.
 */
#include "BreakTexts.h"

#include "RoundHalfEven.h"
#include "qpro32.h"

#include <algorithm>
#include <limits>

QString TwoDigits(int n)
{
    if (n < 0)
        return QLatin1Char('-') + TwoDigits(-n);
    return n <= 9 ? QLatin1Char('0') + QString::number(n) : QString::number(n);
}

QString TrayTipTimeText(int32_t minutes, const LangLookup& lang)
{
    // Exactly 60 still reads as plain minutes; 61 becomes "1:01".
    if (minutes > 60)
        return QStringLiteral("%1:%2 %3").arg(minutes / 60).arg(TwoDigits(minutes % 60), lang("TrayTipTime"));
    if (minutes == 1)
        return lang("TrayTipOneMinute");
    return QString::number(minutes) + QLatin1Char(' ') + lang("TrayTipLeft");
}

QString DoneNextText(int32_t minutes, const LangLookup& lang)
{
    const QString number =
        minutes < 0 ? QString::number(minutes) : QLatin1Char(' ') + QString::number(minutes);
    return lang("NextStretchIn") + number + QLatin1Char(' ') + lang(minutes == 1 ? "Minute" : "Minutes");
}

QString NextPrefixText(const LangLookup& lang)
{
    const QString prefix = lang("NextStretchIn") + QLatin1Char(' ');
    return CSNull(prefix) ? QStringLiteral("Next Stretch in ") : prefix;
}

NextBreakLabel NextBreakLabelFor(int32_t seconds, int32_t nextBreakSpan, const QString& prefix)
{
    const int h = seconds / 3600;
    const int m = (seconds % 3600) / 60;
    const int s = seconds % 60;
    if (h == 0 && m == 0 && s == 0)
        return {};
    NextBreakLabel label;
    if (h < 1)
        label.caption = prefix + TwoDigits(m) + QLatin1Char(':') + TwoDigits(s);
    else
        label.caption =
            prefix + TwoDigits(h) + QLatin1Char(':') + TwoDigits(m) + QLatin1Char(':') + TwoDigits(s);
    // A span of 0 leaves the bar empty and avoids dividing by zero.
    if (nextBreakSpan != 0) {
        const double gone = (static_cast<double>(nextBreakSpan) - seconds) / nextBreakSpan * 100.0;
        // With a span of 600 and 150 seconds left the bar stands at 75; more seconds left than the
        // span would give a negative share, hence the clamp.
        label.bar = std::clamp(RoundHalfEven(gone), 0, 100);
    }
    return label;
}

int16_t MessageImageSecondsForSong(qint64 lengthMs)
{
    if (lengthMs < 1)
        return 5;
    // The extra second is added before rounding: 2500 ms gives 3.5, so 4, and 3500 ms gives 4.5,
    // also 4.
    const int seconds = RoundHalfEven(lengthMs / 1000.0 + 1.0);
    // A song longer than the field can count stays on screen as long as it can.
    return static_cast<int16_t>(std::min(seconds, int{std::numeric_limits<int16_t>::max()}));
}
