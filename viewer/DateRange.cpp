/*
 * Settles what the date dialog left in a range, words the range for its label, and converts
 * between calendar dates and day numbers.
 */
#include "DateRange.h"

#include "LangTable.h"
#include "qpro32.h"

bool SettleDialogRange(DateRange& range)
{
    if (range.From == -1) {
        range.From = 0;
        return true;
    }
    // A From of 0 or below -1 leaves the range untouched and gives false; To is not checked.
    return range.From >= 1;
}

QString RangeCaption(const DateRange& range, const LangTable& language)
{
    if (range.From == 0)
        return language.LangText("NoRestriction");
    return language.LangText("From") + QLatin1Char(' ') + QString::fromLatin1(Num2Date(range.From)) +
           QLatin1Char(' ') + language.LangText("To") + QLatin1Char(' ') +
           QString::fromLatin1(Num2Date(range.To));
}

std::pair<QDate, QDate> MonthBounds(QDate date)
{
    const QDate first(date.year(), date.month(), 1);
    return {first, QDate(date.year(), date.month(), date.daysInMonth())};
}

int32_t DayNumberOf(QDate date)
{
    // The calendar's date goes through the same text form as every other
    // date handed to Date2Num.
    return Date2Num(date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
}

QDate DateOfDay(int32_t day)
{
    // Day 0 is the eve of day 1, so adding is enough: day 32 gives 1 February 1980.
    static const qint64 dayZero = QDate(1979, 12, 31).toJulianDay();
    return QDate::fromJulianDay(dayZero + day);
}
