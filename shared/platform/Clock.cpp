/*
 * Turns the readings of a Clock into the texts and numbers the programs work with; each function
 * takes the clock as an argument, so a fake one reaches them all.
 */
#include "Clock.h"

#include "qpro32.h"

#include <chrono>

qint64 SystemClock::steadyMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QByteArray CurrentDateText(const Clock& clock)
{
    return clock.now().date().toString(QStringLiteral("MM-dd-yyyy")).toLatin1();
}

QByteArray TimeWithAmPm(const Clock& clock)
{
    QByteArray text = clock.now().time().toString(QStringLiteral("HH:mm:ss")).toLatin1();
    // The hour stays in 24-hour form: 13:05:09 gives "13:05:09pm" and midnight gives "00:00:00am".
    text += text.left(2).toInt() >= 12 ? "pm" : "am";
    return text;
}

int Today(const Clock& clock)
{
    return Date2Num(CurrentDateText(clock));
}

int SecondsOfDay(const Clock& clock)
{
    return Time2Num(TimeWithAmPm(clock));
}

double PlatformTimer(const Clock& clock)
{
    return clock.platformTimer();
}
