#pragma once

#include <QtGlobal>

#include <mutex>

class Clock;

// Seconds since local midnight, with fractions, as the local time of day
// reads them, but without a time zone lookup on every reading: the local
// time is read once as an anchor, and later readings add the time passed on
// the clock's steady count. The anchor is read again when the day ends (the
// timer wraps to 0 at midnight as the local time does), when the zone's
// offset changes, when the wall clock is set or the machine was suspended
// (the wall clock and the steady count part), and at least once a minute,
// so that a new time zone shows soon.
class DayTimer
{
public:
    // Two readings further apart than this mean the wall clock was set.
    static constexpr qint64 kJumpMs = 10;
    // The longest an anchor is kept.
    static constexpr qint64 kRefreshMs = 60'000;

    // Reads the local time, the wall clock and the steady count of clock,
    // which must outlive the timer.
    explicit DayTimer(const Clock& clock) : m_clock(clock) {}

    double seconds() const;

    // How often the local time was read (once per anchor).
    int anchorCount() const;

private:
    void anchor(qint64 steady) const;

    const Clock& m_clock;
    mutable std::mutex m_mutex; // the anchor is shared by every thread that reads the timer
    mutable bool m_anchored = false;
    mutable qint64 m_anchorSteady = 0;    // the steady count at the anchor
    mutable qint64 m_anchorMsOfDay = 0;   // the local time of day at the anchor
    mutable qint64 m_wallMinusSteady = 0; // the wall clock less the steady count at the anchor
    mutable qint64 m_validUntil = 0;      // the steady count at which the anchor expires
    mutable int m_anchors = 0;
};
