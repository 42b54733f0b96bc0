#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <utility>

class LangTable;

// The date range of the report: two day numbers. From = 0 means no
// restriction (To is then not used); while the date dialog closes,
// From = -1 is its answer "all dates".
struct DateRange
{
    int32_t From = 0;
    int32_t To = 0;
};

// True when the record of that day is listed and exported: days below 1 are
// never kept; with a restriction, both ends of the range are inclusive.
inline bool KeepsRecord(const DateRange& range, int day)
{
    if (day < 1)
        return false;
    return range.From == 0 || (day >= range.From && day <= range.To);
}

// What the main window does once the date dialog has closed: turns the
// answer "all dates" (-1) into no restriction. True when the list is to be
// filled again with the range, false when nothing more happens.
bool SettleDialogRange(DateRange& range);

// The text of the range label: the "NoRestriction" text, or the "From"
// text, the first date, the "To" text and the last date, separated by
// blanks.
QString RangeCaption(const DateRange& range, const LangTable& language);

// The first and the last day of the month of a date.
std::pair<QDate, QDate> MonthBounds(QDate date);

// The day number of a calendar date.
int32_t DayNumberOf(QDate date);
// The calendar date of a day number (day 1 is 1 January 1980).
QDate DateOfDay(int32_t day);
