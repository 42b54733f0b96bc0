/*
 * Runs the break timer against a clock the tests move by hand and checks the second at which each
 * reminder appears. A test sends the main window to the tray, then ticks tmrPop; when a tick opens
 * a modal reminder, the ReminderAnswerer's own timer fires inside that window's event loop, notes
 * the clock and gives the next prepared answer, which lets the tick return. The answerer therefore
 * has to exist before the first tick that can remind.
 */
#include "BreakFixture.h"
#include "StatFileReader.h"
#include "frmControlBase.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Answers every reminder window as soon as it shows, with the next answer
// of its list, and notes the moment each reminder appeared.
class ReminderAnswerer
{
public:
    ReminderAnswerer(BreakFixture& f, std::deque<int> answers) : m_fixture(f), m_answers(std::move(answers))
    {
        // With interval 0 the timer fires whenever an event loop runs, including the nested one of
        // a modal reminder, where the test's own code is blocked.
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* reminder = qobject_cast<frmControlBase*>(QApplication::activeModalWidget());
            // One window can be seen on several passes, but it gets one answer and one entry in
            // shownAt. The QPointer turns null when that window is destroyed, so a later window at
            // the same address still counts as new.
            if (!reminder || reminder == m_answered)
                return;
            m_answered = reminder;
            shownAt.push_back(m_fixture.clock.now());
            // Once the list is used up, further reminders are cancelled with 6, so an unexpected
            // one cannot block the test.
            const int answer = m_answers.empty() ? 6 : m_answers.front();
            if (!m_answers.empty())
                m_answers.pop_front();
            if (answer == 0) { // let the countdown run out instead
                for (int i = 0; i < reminder->CountdownSeconds; ++i)
                    reminder->tmrCountdown_Timer();
            } else {
                reminder->cmdDelay_Click(answer);
            }
        });
        m_timer.start();
    }
    std::vector<QDateTime> shownAt;

private:
    BreakFixture& m_fixture;
    std::deque<int> m_answers;
    QTimer m_timer;
    QPointer<frmControlBase> m_answered;
};

// Goes to sleep at the fixture's clock, as start-up with "-STARTUP" does.
void GoToSleep(BreakFixture& f)
{
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    f.window->show();
    f.window->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.window->isInTray());
}

// Ticks tmrPop once a second until a reminder has shown (or the limit).
QDateTime TickUntilReminder(BreakFixture& f, ReminderAnswerer& answers, int limitSeconds)
{
    // Compares with the count at entry, so earlier reminders do not end the loop. If the limit
    // passes without a reminder, the result is an invalid QDateTime.
    const size_t before = answers.shownAt.size();
    for (int i = 0; i < limitSeconds && answers.shownAt.size() == before; ++i) {
        f.state->timer.LastActivity = f.clock.now(); // somebody is at the desk
        f.tickPop(1);
    }
    return answers.shownAt.size() > before ? answers.shownAt.back() : QDateTime();
}

// A file that cannot be opened counts as zero records.
int RecordsIn(const QString& path)
{
    StatFileReader reader(path);
    if (!reader.open())
        return 0;
    return static_cast<int>(reader.recordCount());
}

} // namespace

TEST(BreakTimer, IntervalOfThirtyAcrossMidnight)
{
    BreakFixture f(std::vector<TestStretch>{TestStretch{}}, QDateTime(QDate(2026, 3, 2), QTime(23, 50, 0)));
    f.state->settings.Interval = 30;
    f.state->settings.StretchNowPos = 1;
    GoToSleep(f);
    ReminderAnswerer answers(f, {6, 6});
    // The reminder needs more than the full interval: 1800 seconds are not enough, the 1801st tick
    // shows it. Seconds of the day restart at midnight, so 23:50:00 (85800) to 00:20:01 (1201)
    // must still come out as 1801.
    EXPECT_EQ(TickUntilReminder(f, answers, 4000), QDateTime(QDate(2026, 3, 3), QTime(0, 20, 1)));
    EXPECT_EQ(TickUntilReminder(f, answers, 4000), QDateTime(QDate(2026, 3, 3), QTime(0, 50, 2)))
        << "a full interval after the answer";
    EXPECT_EQ(RecordsIn(f.folder.filePath("KELVARA.STT")), 2);
}

TEST(BreakTimer, DelayFiveWithIntervalThreeComesThreeMinutesLater)
{
    BreakFixture f(std::vector<TestStretch>{TestStretch{}});
    f.state->settings.Interval = 3;
    GoToSleep(f);
    ReminderAnswerer answers(f, {4, 6});
    const QDateTime first = TickUntilReminder(f, answers, 1000);
    ASSERT_TRUE(first.isValid());
    // Answer 4 asks for five minutes, but the shorter interval wins: 3 * 60 + 1 = 181 seconds. The
    // statistics still count a five-minute delay.
    EXPECT_EQ(first.secsTo(TickUntilReminder(f, answers, 1000)), 181);
    EXPECT_EQ(f.state->settings.StatDelay5Minute, 1);
}

TEST(BreakTimer, DelayWhileBreakTimesAreSelectedThenBackOnTheTimes)
{
    BreakFixture f(std::vector<TestStretch>{TestStretch{}}, QDateTime(QDate(2026, 3, 2), QTime(9, 59, 0)));
    f.state->settings.Interval = 30;
    // Slots are half hours from midnight, so index 20 is 10:00. A selected time is met on its
    // exact second, without the extra second of a plain interval.
    f.state->settings.TimeToStretch[20] = true; // 10:00
    f.state->settings.TimeToStretch[22] = true; // 11:00
    GoToSleep(f);
    ReminderAnswerer answers(f, {3, 6, 6});
    EXPECT_EQ(TickUntilReminder(f, answers, 4000).time(), QTime(10, 0, 0));
    EXPECT_EQ(TickUntilReminder(f, answers, 4000).time(), QTime(10, 1, 1)) << "one plain minute later";
    EXPECT_EQ(TickUntilReminder(f, answers, 8000).time(), QTime(11, 0, 0)) << "then the selected times again";
}

TEST(BreakTimer, SlotsNineAndHalfPastWithTheLastPopAtFivePast)
{
    BreakFixture f(std::vector<TestStretch>{TestStretch{}}, QDateTime(QDate(2026, 3, 2), QTime(9, 5, 0)));
    // Slot 18 is 9:00, already past at the start, and is not made up for. A plain interval from
    // 9:05 would remind at 9:35:01, so 9:30:00 shows that the slot decides.
    f.state->settings.TimeToStretch[18] = true;
    f.state->settings.TimeToStretch[19] = true;
    f.state->settings.Interval = 30;
    GoToSleep(f);
    ReminderAnswerer answers(f, {6});
    EXPECT_EQ(TickUntilReminder(f, answers, 4000).time(), QTime(9, 30, 0));
}

TEST(BreakTimer, ReminderNobodyCouldSeeIsSkipped)
{
    BreakFixture f(std::vector<TestStretch>{TestStretch{}});
    f.state->settings.Interval = 30;
    GoToSleep(f);
    ReminderAnswerer answers(f, {6, 6});
    ASSERT_TRUE(TickUntilReminder(f, answers, 4000).isValid());
    const QDateTime firstAnswer = f.clock.now();
    // Nobody touches the keyboard or the mouse from now on.
    for (int i = 0; i < 1802; ++i)
        f.tickPop(1);
    EXPECT_EQ(answers.shownAt.size(), 1u) << "no window for a skipped reminder";
    EXPECT_EQ(RecordsIn(f.folder.filePath("KELVARA.STT")), 1) << "and no record";
    EXPECT_EQ(f.state->schedule.LastPopSeconds, SecondsOfDay(f.clock) - 1)
        << "the skip counts as the last pop";
    const QDateTime next = TickUntilReminder(f, answers, 4000);
    EXPECT_EQ(firstAnswer.secsTo(next), 2 * 1801) << "the following one comes a full interval later";
}

TEST(BreakTimer, DemoModeRemindsOnTheTenthTickAndBeginsTheBreak)
{
    BreakFixture f(std::vector<TestStretch>{TestStretch{}});
    f.state->flags.DemoMode = true;
    f.state->settings.Interval = 30;
    GoToSleep(f);
    ReminderAnswerer answers(f, {0}); // the 10-second countdown runs out
    const QDateTime asleep = f.clock.now();
    const QDateTime shown = TickUntilReminder(f, answers, 100);
    // Demo mode overrides the interval of 30, which would take 1801 ticks.
    EXPECT_EQ(asleep.secsTo(shown), 10);
    EXPECT_EQ(f.state->schedule.StretchAction, 1) << "the break begins";
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.window->isInTray());
    EXPECT_TRUE(f.window->tmrStartSession.isActive()) << "the break starts at the next tick";
    EXPECT_EQ(f.state->settings.StatFinished, 1);
}

TEST(BreakTimer, FocusGoesBackATenthOfASecondAfterHibernate)
{
    BreakFixture f(std::vector<TestStretch>{TestStretch{}});
    f.state->settings.Interval = 30;
    QWidget other;
    other.show();
    // Hibernate hands the focus back to this window on the first short tick, which then clears the
    // handle and restores the one-second interval.
    f.state->schedule.PrevActiveWindow = TandemHandleOf(&other);
    f.window->Hibernate();
    EXPECT_EQ(f.window->tmrPop.interval(), 100);
    f.tickPop(1, 100);
    EXPECT_EQ(f.window->tmrPop.interval(), 1000) << "back to ticking every second";
    EXPECT_EQ(f.state->schedule.PrevActiveWindow, 0);
}
