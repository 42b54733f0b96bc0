#pragma once

#include <QByteArray>
#include <QDateTime>

// The one source of the current date and time. The programs use
// SystemClock; tests use a fake that they set and advance.
class Clock
{
public:
    virtual ~Clock() = default;
    // The local date and time.
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The current date as "mm-dd-yyyy", the form handed to Date2Num.
QByteArray CurrentDateText(const Clock& clock);
// The current time as 24-hour "hh:mm:ss" followed by "am" before noon and
// "pm" from noon, the form handed to Time2Num.
QByteArray TimeWithAmPm(const Clock& clock);
// The day number of today (Date2Num of the current date).
int Today(const Clock& clock);
// The seconds of the current day (Time2Num of TimeWithAmPm).
int SecondsOfDay(const Clock& clock);
// The platform timer: seconds since midnight with fractions.
double PlatformTimer(const Clock& clock);
