#pragma once

#include "DayTimer.h"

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
    // Milliseconds since the epoch (UTC), read without a look at the time
    // zone; the wall clock, so it moves when the clock is set.
    virtual qint64 epochMs() const { return now().toMSecsSinceEpoch(); }
    // Milliseconds on a steady count that nobody sets: it only ever moves
    // forward, at the pace of the wall clock, and stands still while the
    // machine is suspended.
    virtual qint64 steadyMs() const { return epochMs(); }
    // The platform timer: seconds since midnight with fractions. Read from
    // the local time on every call unless a clock does better.
    virtual double platformTimer() const { return now().time().msecsSinceStartOfDay() / 1000.0; }
};

// The clock of the machine. Its platform timer runs several times a second
// during a break, so it comes from the steady count anchored to local
// midnight rather than from a time zone lookup on every call.
class SystemClock final : public Clock
{
public:
    SystemClock() : m_dayTimer(*this) {}
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 epochMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    qint64 steadyMs() const override;
    double platformTimer() const override { return m_dayTimer.seconds(); }

private:
    DayTimer m_dayTimer;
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
