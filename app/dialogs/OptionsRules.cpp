/*
 * Translates between what the options controls show and the numbers behind them, in free functions
 * that keep no state. The number fields share LeadingDecimal as their parser: ArrowStep works on
 * the rounded and clamped FieldValue, while the two checks compare the unrounded number.
 */
#include "OptionsRules.h"

#include "LeadingDecimal.h"
#include "RoundHalfEven.h"

#include <algorithm>

QString HalfHourCaption(int box, bool is24HourTime)
{
    const int hour = box / 2;
    const QString minutes = box % 2 == 0 ? QStringLiteral("00") : QStringLiteral("30");
    if (is24HourTime)
        return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minutes);
    // Hours 0 and 12 both leave remainder 0 and must read 12: box 0 gives "12:00am", box 25 gives
    // "12:30pm".
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2%3").arg(hour12).arg(minutes,
                                                     hour < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

int16_t FieldValue(QStringView text)
{
    // The clamp comes before the cast, so the narrowing to int16_t cannot wrap.
    return static_cast<int16_t>(std::clamp(RoundHalfEven(LeadingDecimal(text)), 0, kIntervalUpper));
}

bool ReadsNegative(QStringView text)
{
    return LeadingDecimal(text) < 0;
}

int IntervalLowerBound(int16_t minimumInterval)
{
    return minimumInterval >= 1 ? minimumInterval : 1;
}

bool IntervalBelowMinimum(QStringView text, int16_t minimumInterval)
{
    // Compared before rounding: with a minimum of 5, "4.6" is refused although FieldValue makes it
    // 5.
    return minimumInterval >= 1 && LeadingDecimal(text) < minimumInterval;
}

std::optional<int> ArrowStep(QStringView text, int step, int lower, int upper)
{
    // The result is not pulled into the bounds: with 1 to 99, "150" cannot go up but steps down to
    // 149.
    const int value = FieldValue(text);
    if (step > 0 && value < upper)
        return value + 1;
    if (step < 0 && value > lower)
        return value - 1;
    return std::nullopt;
}

SoundChoice SoundChoiceOf(int16_t sound)
{
    if (sound == 0)
        return SoundChoice::None;
    if (sound == 2)
        return SoundChoice::During;
    // Unlisted values land here too, so a 7 comes back from SoundOf as 1.
    return SoundChoice::Between;
}

int16_t SoundOf(SoundChoice choice)
{
    switch (choice) {
    case SoundChoice::None:
        return 0;
    case SoundChoice::During:
        return 2;
    case SoundChoice::Between:
        break;
    }
    return 1;
}

StretchNowChoice StretchNowChoiceOf(int16_t stretchNowPos)
{
    if (stretchNowPos == 2)
        return StretchNowChoice::LowerRight;
    if (stretchNowPos == 6)
        return StretchNowChoice::Balloon;
    // Unlisted positions show as Center and are stored again as 1.
    return StretchNowChoice::Center;
}

int16_t StretchNowPosOf(StretchNowChoice choice)
{
    switch (choice) {
    case StretchNowChoice::LowerRight:
        return 2;
    case StretchNowChoice::Balloon:
        return 6;
    case StretchNowChoice::Center:
        break;
    }
    return 1;
}
