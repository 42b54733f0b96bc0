#pragma once

#include <QDateTime>
#include <QElapsedTimer>

#include <functional>

// Notices the wall clock moving otherwise than the time that passed: the
// clock set back or forward, or a suspend, during which the monotonic time
// stands still while the wall clock goes on.
class ClockJumpWatch
{
public:
    ClockJumpWatch();

    // Milliseconds of a monotonic clock; tests hand in their own.
    std::function<qint64()> monotonicMs;

    // Starts watching from the wall clock's reading now.
    void restart(const QDateTime& wallNow);
    // Whether the wall clock has moved more than two seconds away from the
    // monotonic time since the restart.
    bool jumped(const QDateTime& wallNow) const;
    // The monotonic milliseconds of the restart.
    qint64 restartedAtMs() const { return m_monoAtRestart; }

private:
    QElapsedTimer m_monotonic;
    QDateTime m_wallAtRestart;
    qint64 m_monoAtRestart = 0;
};
