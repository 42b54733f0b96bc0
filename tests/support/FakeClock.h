#pragma once

#include "Clock.h"

// A clock that stands still until the test sets or advances it.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0))) : m_now(start) {}

    QDateTime now() const override { return m_now; }
    void set(const QDateTime& moment) { m_now = moment; }
    void setTime(const QTime& time) { m_now.setTime(time); }
    void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};
