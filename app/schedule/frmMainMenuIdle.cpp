// The activity watch of the main window: keyboard and mouse activity for
// the skipping of unseen reminders, the smart timer's shift while kelvara
// sleeps, and the books on a balloon nobody clicked.

#include "BreakRules.h"
#include "Clock.h"
#include "DesktopSession.h"
#include "IdleShift.h"
#include "KelvaraState.h"
#include "frmMainMenu.h"

#include <algorithm>
#include <limits>

void frmMainMenu::setInputProbe(std::unique_ptr<InputProbe> probe)
{
    m_inputProbe = std::move(probe);
    StartActivityWatch();
}

void frmMainMenu::StartActivityWatch()
{
    if (!m_inputProbe)
        m_inputProbe = CreateInputProbe(std::chrono::milliseconds(tmrIdle.interval()));
    m_state.timer.IdleSince = m_state.clock.now();
    // The first query also reports what happened before kelvara started.
    m_inputProbe->inputSinceLastQuery();
}

void frmMainMenu::tmrIdle_Timer()
{
    BreakTimerState& timer = m_state.timer;

    // The wall clock set back or forward, or a resume from suspend: the
    // pop-up tick armed before it may now be due earlier or later.
    if (tmrPop.isActive() && m_popClockWatch.jumped(m_state.clock.now()))
        armPopTick();

    if (BalloonTimedOut(timer.BalloonShownAt, PlatformTimer(m_state.clock))) {
        timer.BalloonShownAt = 0;
        m_state.statLog.LogAction(6);
    }

    if (!m_inputProbe)
        return;
    // Keys, buttons and the pointer, as the activity source saw them; a
    // source that cannot tell this time leaves everything as it was.
    const std::optional<bool> active = m_inputProbe->inputSinceLastQuery();
    if (!active)
        return;

    if (!*active) {
        if (!m_inTray || !m_state.settings.SmartTimer)
            return;
        const QDateTime now = m_state.clock.now();
        const qint64 idle =
            std::clamp<qint64>(timer.IdleSince.secsTo(now), 0, std::numeric_limits<int32_t>::max());
        const BreakContext ctx = breakContextFrom(m_state.clock, m_state.settings.TimeToStretch);
        const std::optional<BreakMoment> moved = SmartTimerShift(
            static_cast<int32_t>(idle), timer.WaitMinutes,
            {m_state.schedule.LastPopDay, m_state.schedule.LastPopSeconds}, timer.PlainIntervalNext, ctx);
        if (moved) {
            m_state.schedule.LastPopDay = moved->day;
            m_state.schedule.LastPopSeconds = moved->seconds;
            timer.IdleSince = now;
            armPopTick();
        }
        return;
    }

    const QDateTime now = m_state.clock.now();
    timer.IdleSince = now;
    timer.LastActivity = now;
}
