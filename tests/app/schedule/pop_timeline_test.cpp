#include "BreakFixture.h"
#include "BreakRules.h"
#include "BreakTexts.h"
#include "NextBreakWindow.h"
#include "PopTickPlan.h"
#include "TrayFakes.h"
#include "frmControlBase.h"
#include "frmNextBreak.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

// The pop-up tick while kelvara sleeps runs only at the moments that
// matter. These timelines drive the real main window on a fake clock and a
// fake monotonic time, firing tmrPop when it is armed for and tmrIdle every
// five seconds, and check at every whole second what a tick then would
// have shown and decided: the tray tip's minutes, the countdown, and that
// no due break waits.

// Readable moments in failure messages.
void PrintTo(const QDateTime& moment, std::ostream* out)
{
    *out << moment.toString(QStringLiteral("dd. HH:mm:ss.zzz")).toStdString();
}

namespace {

QDateTime at(int dayOffset, int h, int m, int s = 0)
{
    return QDateTime(QDate(2026, 3, 2).addDays(dayOffset), QTime(h, m, s));
}

// The wall clock moves by `seconds` half a second after the monotonic
// second `atSecond`: set back or forward, or a suspend (no tick runs in
// between, and the monotonic time stands still).
struct Jump
{
    int atSecond = 0;
    int seconds = 0;
};

struct Scenario
{
    const char* name = "";
    QDateTime start{};
    int16_t interval = 30;
    std::vector<int> breakTimes{};      // selected break times (slots)
    bool smartTimer = false;            // with nobody at the computer until activeFrom
    int activeFrom = 0;                 // monotonic second from which a key is held
    bool countdown = false;             // the next-break window shown
    int16_t stretchNowPos = 6;          // 6: the balloon; otherwise a window answered by `answers`
    std::deque<int> answers{};          // the answers to reminder windows, in order
    std::vector<Jump> jumps{};          // the wall clock's moves
    int seconds = 0;                    // monotonic length of the run
    std::vector<QDateTime> reminders{}; // when the reminders must come (wall clock)
};

void PrintTo(const Scenario& s, std::ostream* out)
{
    *out << s.name;
}

// Answers every reminder window as soon as it shows.
class WindowAnswerer
{
public:
    WindowAnswerer(std::deque<int> answers, std::function<void()> shown) : m_answers(std::move(answers))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, shown] {
            auto* reminder = qobject_cast<frmControlBase*>(QApplication::activeModalWidget());
            if (!reminder || reminder == m_answered)
                return;
            m_answered = reminder;
            shown();
            const int answer = m_answers.empty() ? 6 : m_answers.front();
            if (!m_answers.empty())
                m_answers.pop_front();
            reminder->cmdDelay_Click(answer);
        });
        m_timer.start();
    }

private:
    std::deque<int> m_answers;
    QTimer m_timer;
    QPointer<frmControlBase> m_answered;
};

class PopTimeline : public ::testing::TestWithParam<Scenario>
{
};

// The run of one scenario; `armOffsetMs` makes every armed tick come that
// much late (a wrongly armed timer, to show the checks catch it).
struct TimelineResult
{
    std::vector<QDateTime> reminders;
    std::vector<std::string> problems;
    int popTicks = 0;
};

TimelineResult RunTimeline(const Scenario& sc, qint64 armOffsetMs = 0)
{
    TimelineResult result;
    qint64 mono = 0;         // the monotonic milliseconds since kelvara went to sleep
    qint64 wallOffsetMs = 0; // how far the wall clock has been moved
    BreakFixture f(std::vector<TestStretch>{TestStretch{}}, sc.start);
    Settings& settings = f.state->settings;
    settings.Interval = sc.interval;
    settings.StretchNowPos = sc.stretchNowPos;
    settings.SmartTimer = sc.smartTimer;
    settings.WarningSound = false;
    for (const int slot : sc.breakTimes)
        settings.TimeToStretch[slot] = true;
    settings.ShowCountdown = sc.countdown;
    f.window->nextBreak().RefreshNextBreakWindow(f.window.get());

    auto tray = std::make_unique<FakeTrayIcon>();
    FakeTrayIcon* tip = tray.get();
    f.window->setTrayIcon(std::move(tray));
    auto probe = std::make_unique<FakeInputProbe>();
    FakeInputProbe* input = probe.get();
    f.window->setInputProbe(std::move(probe));
    QObject::connect(tip, &TrayIcon::trayEvent, [&](int event) {
        if (event == TrayIcon::BalloonShown)
            result.reminders.push_back(f.clock.now());
    });
    WindowAnswerer answerer(sc.answers, [&] { result.reminders.push_back(f.clock.now()); });

    f.window->popClockWatch().monotonicMs = [&mono] { return mono; };
    const auto setClock = [&] { f.clock.set(sc.start.addMSecs(mono + wallOffsetMs)); };

    f.window->show();
    f.window->showMinimized();
    QCoreApplication::processEvents();
    if (!f.window->isInTray()) {
        result.problems.push_back("kelvara did not go to sleep");
        return result;
    }

    const auto popDeadline = [&]() -> std::optional<qint64> {
        if (!f.window->tmrPop.isActive())
            return std::nullopt;
        return f.window->popClockWatch().restartedAtMs() + f.window->tmrPop.interval() + armOffsetMs;
    };
    const auto lang = [&](const char* key) { return f.state->LangText(key); };
    int catchUpUntil = -1;
    size_t nextJump = 0;
    for (int second = 1; second <= sc.seconds; ++second) {
        const qint64 end = qint64(second) * 1000;
        // Everything due up to the end of this second, in the order it comes.
        for (int events = 0;; ++events) {
            if (events > 100) {
                result.problems.push_back("tmrPop keeps ticking at the same moment");
                return result;
            }
            std::optional<qint64> pop = popDeadline();
            const qint64 jumpAt = nextJump < sc.jumps.size()
                                      ? qint64(sc.jumps[nextJump].atSecond) * 1000 + 500
                                      : std::numeric_limits<qint64>::max();
            const qint64 idleAt = ((mono / 5000) + 1) * 5000;
            qint64 next = std::min({jumpAt, idleAt, pop.value_or(std::numeric_limits<qint64>::max())});
            if (next > end)
                break;
            next = std::max(next, mono);
            mono = next;
            setClock();
            input->inputHeld = sc.activeFrom > 0 && mono >= qint64(sc.activeFrom) * 1000;
            if (next == jumpAt) {
                wallOffsetMs += qint64(sc.jumps[nextJump].seconds) * 1000;
                setClock();
                // The activity tick after the move takes it up.
                catchUpUntil = static_cast<int>((jumpAt / 5000 + 1) * 5) - 1;
                ++nextJump;
            } else if (next == idleAt) {
                f.window->tmrIdle_Timer();
            } else {
                ++result.popTicks;
                if (qEnvironmentVariableIsSet("POP_TIMELINE_TRACE"))
                    std::fprintf(stderr, "tick %s\n",
                                 qPrintable(f.clock.now().toString(QStringLiteral("HH:mm:ss.zzz"))));
                f.window->tmrPop_Timer();
            }
        }
        mono = end;
        setClock();
        if (second <= catchUpUntil)
            continue;

        // What a tick now would show and decide.
        const ScheduleState& schedule = f.state->schedule;
        const BreakTimerState& timer = f.state->timer;
        const BreakContext ctx = breakContextFrom(f.clock, settings.TimeToStretch);
        int16_t day = schedule.LastPopDay;
        int32_t seconds = schedule.LastPopSeconds;
        const std::string when = f.clock.now().toString(QStringLiteral("dd. HH:mm:ss")).toStdString();
        if (BreakIsDue(day, seconds, timer.WaitMinutes * 60, timer.PlainIntervalNext, ctx))
            result.problems.push_back(when + ": a due break waits");
        const int32_t left = SecondsToNextBreak(schedule.LastPopDay, schedule.LastPopSeconds,
                                                timer.WaitMinutes * 60, timer.PlainIntervalNext, ctx);
        if (left <= 0)
            continue;
        const QString expectedTip = TrayTipTimeText(RoundedMinutes(left), lang);
        if (tip->tip() != expectedTip)
            result.problems.push_back(when + ": tip \"" + tip->tip().toStdString() + "\", a tick shows \"" +
                                      expectedTip.toStdString() + "\"");
        if (frmNextBreak* countdown = f.window->nextBreak().nextBreakWindow(); countdown && sc.countdown) {
            const QString expected =
                NextBreakLabelFor(left, timer.NextBreakSpan, countdown->NextPrefix).caption;
            if (countdown->lblNext->text() != expected)
                result.problems.push_back(when + ": countdown \"" + countdown->lblNext->text().toStdString() +
                                          "\", a tick shows \"" + expected.toStdString() + "\"");
        }
        if (result.problems.size() > 5)
            break;
    }
    return result;
}

} // namespace

TEST_P(PopTimeline, EveryTickThatMattersComesAtItsSecond)
{
    const Scenario& sc = GetParam();
    const TimelineResult run = RunTimeline(sc);
    for (const std::string& problem : run.problems)
        ADD_FAILURE() << problem;
    EXPECT_EQ(run.reminders, sc.reminders);
    if (!sc.countdown) {
        // A tick or two a minute (the tip's minutes change 59 or 61 seconds
        // apart, as halves round to even), and a few for each reminder and
        // clock move.
        EXPECT_LE(run.popTicks, sc.seconds / 30 + 3 * int(sc.reminders.size() + sc.jumps.size()) + 2)
            << "tmrPop ticks while nothing changes";
    }
}

// A tick that comes early finds nothing new and waits again; one that
// comes a second late shows the wrong minutes or keeps a break waiting.
TEST_P(PopTimeline, ATimerArmedASecondLateIsCaught)
{
    const TimelineResult run = RunTimeline(GetParam(), 1000);
    EXPECT_TRUE(!run.problems.empty() || run.reminders != GetParam().reminders);
}

INSTANTIATE_TEST_SUITE_P(Timelines, PopTimeline,
                         ::testing::Values(Scenario{.name = "interval_of_thirty",
                                                    .start = at(0, 10, 0),
                                                    .seconds = 3700,
                                                    .reminders = {at(0, 10, 30, 1), at(0, 11, 0, 2)}},
                                           Scenario{.name = "across_midnight",
                                                    .start = at(0, 23, 50),
                                                    .seconds = 2000,
                                                    .reminders = {at(1, 0, 20, 1)}},
                                           Scenario{.name = "countdown_shown",
                                                    .start = at(0, 10, 0),
                                                    .interval = 5,
                                                    .countdown = true,
                                                    .seconds = 400,
                                                    .reminders = {at(0, 10, 5, 1)}},
                                           Scenario{.name = "delays_of_one_and_five_minutes",
                                                    .start = at(0, 10, 0),
                                                    .activeFrom = 1,
                                                    .stretchNowPos = 1,
                                                    .answers = {3, 4, 6},
                                                    .seconds = 4000,
                                                    .reminders = {at(0, 10, 30, 1), at(0, 10, 31, 2),
                                                                  at(0, 10, 36, 3), at(0, 11, 6, 4)}},
                                           // Set back an hour at 10:10:00.5: the break comes at 10:30:01 by
                                           // the clock, an hour and twenty minutes later.
                                           Scenario{.name = "clock_set_back",
                                                    .start = at(0, 10, 0),
                                                    .jumps = {Jump{600, -3600}},
                                                    .seconds = 5500,
                                                    .reminders = {at(0, 10, 30, 1)}},
                                           // Set forward 15 minutes at 10:10:03.5: the countdown jumps from
                                           // 20 to 5 minutes, and the break comes at 10:30:01 by the clock.
                                           Scenario{.name = "clock_set_forward",
                                                    .start = at(0, 10, 0),
                                                    .jumps = {Jump{603, 900}},
                                                    .seconds = 1200,
                                                    .reminders = {at(0, 10, 30, 1)}},
                                           // An hour's suspend at 10:10:03.5: the break, due long ago, comes
                                           // at the activity tick after the resume (10:10:05 + 1 h).
                                           Scenario{.name = "an_hours_suspend",
                                                    .start = at(0, 10, 0),
                                                    .jumps = {Jump{603, 3600}},
                                                    .seconds = 2500,
                                                    .reminders = {at(0, 11, 10, 5), at(0, 11, 40, 6)}},
                                           Scenario{.name = "break_times_nine_and_half_past",
                                                    .start = at(0, 9, 5),
                                                    .breakTimes = {18, 19},
                                                    .seconds = 3700,
                                                    .reminders = {at(0, 9, 30, 0)}},
                                           Scenario{.name = "only_break_time_nine",
                                                    .start = at(0, 8, 30),
                                                    .breakTimes = {18},
                                                    .seconds = 2000,
                                                    .reminders = {at(0, 9, 0, 1)}},
                                           // Idle from 10:00 to 10:10 with the smart timer: the last pop
                                           // moves three minutes at a time, and the break comes at 10:39:01.
                                           Scenario{.name = "smart_timer_shift",
                                                    .start = at(0, 10, 0),
                                                    .smartTimer = true,
                                                    .activeFrom = 600,
                                                    .seconds = 2400,
                                                    .reminders = {at(0, 10, 39, 1)}}),
                         [](const auto& info) { return std::string(info.param.name); });
