/*
 * Decides on each reading, under one lock, whether the stored anchor still holds; if not, anchor()
 * replaces all of its fields together before the sum is made.
 */
#include "DayTimer.h"

#include "Clock.h"

#include <QTimeZone>

#include <algorithm>
#include <cstdlib>

double DayTimer::seconds() const
{
    const std::lock_guard lock(m_mutex);
    const qint64 steady = m_clock.steadyMs();
    const qint64 wall = m_clock.epochMs();
    // Setting the wall clock 5 s ahead raises wall less steady by 5000, past kJumpMs, so the
    // anchor is taken again.
    if (!m_anchored || steady >= m_validUntil || steady < m_anchorSteady ||
        std::llabs(wall - steady - m_wallMinusSteady) > kJumpMs)
        anchor(steady);
    return static_cast<double>(m_anchorMsOfDay + (steady - m_anchorSteady)) / 1000.0;
}

int DayTimer::anchorCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_anchors;
}

// Must run with m_mutex held, as it does from seconds(); the mutex is not recursive, so it must
// not be locked again here.
void DayTimer::anchor(qint64 steady) const
{
    const QDateTime local = m_clock.now();
    const qint64 wall = local.toMSecsSinceEpoch();
    ++m_anchors;
    m_anchored = true;
    m_anchorSteady = steady;
    m_anchorMsOfDay = local.time().msecsSinceStartOfDay();
    m_wallMinusSteady = wall - steady;

    // The anchor holds until the next midnight, the next change of the
    // zone's offset, or a minute, whichever comes first.
    qint64 until = wall + kRefreshMs;
    QDateTime midnight = local;
    midnight.setDate(local.date().addDays(1));
    midnight.setTime(QTime(0, 0));
    if (midnight.isValid())
        until = std::min(until, midnight.toMSecsSinceEpoch());
    const QTimeZone zone = local.timeSpec() == Qt::LocalTime ? QTimeZone::systemTimeZone() : local.timeZone();
    if (zone.isValid() && zone.hasTransitions()) {
        const QTimeZone::OffsetData change = zone.nextTransition(local);
        if (change.atUtc.isValid())
            until = std::min(until, change.atUtc.toMSecsSinceEpoch());
    }
    // The wait is carried over to the steady count: 400 ms before midnight the anchor expires at
    // steady + 400 at the latest.
    m_validUntil = steady + std::max<qint64>(1, until - wall);
}
