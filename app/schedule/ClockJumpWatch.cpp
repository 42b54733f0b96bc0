/*
 * Compares how far the wall clock has moved since restart() with the monotonic milliseconds that
 * passed meanwhile; until restart() has stored a valid time, no jump is reported.
 */
#include "ClockJumpWatch.h"

#include <cstdlib>

namespace {

constexpr qint64 JumpToleranceMs = 2000;

} // namespace

ClockJumpWatch::ClockJumpWatch()
{
    m_monotonic.start();
    monotonicMs = [this] { return m_monotonic.elapsed(); };
}

void ClockJumpWatch::restart(const QDateTime& wallNow)
{
    m_wallAtRestart = wallNow;
    m_monoAtRestart = monotonicMs();
}

bool ClockJumpWatch::jumped(const QDateTime& wallNow) const
{
    if (!m_wallAtRestart.isValid())
        return false;
    const qint64 wall = m_wallAtRestart.msecsTo(wallNow);
    const qint64 passed = monotonicMs() - m_monoAtRestart;
    // The difference is negative when the clock was set back, so its size alone is compared.
    return std::llabs(wall - passed) > JumpToleranceMs;
}
