#pragma once

#include "Clock.h"

// A clock that stands still until the test sets or advances it. Advancing
// moves the wall clock and the steady count together; setting the time
// moves only the wall clock, as setting a real clock or waking from
// suspend does.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0))) : m_now(start) {}

    QDateTime now() const override
    {
        ++m_localReads;
        return m_now;
    }
    qint64 epochMs() const override { return m_now.toMSecsSinceEpoch(); }
    qint64 steadyMs() const override { return m_steadyMs; }

    void set(const QDateTime& moment) { m_now = moment; }
    void setTime(const QTime& time) { m_now.setTime(time); }
    void advanceSeconds(qint64 seconds) { advanceMs(seconds * 1000); }
    void advanceMs(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_steadyMs += ms;
    }

    // How often the local date and time were asked for.
    int localReads() const { return m_localReads; }

private:
    QDateTime m_now;
    qint64 m_steadyMs = 1'000'000;
    mutable int m_localReads = 0;
};
