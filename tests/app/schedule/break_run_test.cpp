/*
 * Runs whole breaks through the main window on a clock that moves only as the tests move it.
 * Settings come first, then the window is shown and StartFirstBreak begins the session; from there
 * tickNext moves on by tenths of a second. Clip positions are set by hand, and the commands sent
 * to the player, the sounds played and the schedule's last pop show what the break did. Where a
 * break may open a modal window, a ModalCloser must already exist, because such a window holds up
 * the test until it is closed.
 */
#include "BreakFixture.h"
#include "SoundPlayback.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Closes every modal window (the end-of-break window, a picture) as soon as
// it shows, counting them.
class ModalCloser
{
public:
    ModalCloser()
    {
        // An interval of 0 fires whenever the event loop is idle, also inside a modal window's own
        // loop, where the test itself cannot act.
        m_timer.setInterval(0);
        // The callback keeps this, so the object must stay in place; the timer is a member and
        // stops when the object is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Holds object names such as frmDone, not window titles. The name is read before
                // close(), which may delete a window set to delete itself on closing.
                titles << modal->objectName();
                modal->close();
            }
        });
        m_timer.start();
    }
    QStringList titles;

private:
    QTimer m_timer;
};

std::vector<TestStretch> ThreeStretches(int32_t seconds)
{
    return {{1, "One", seconds}, {2, "Two", seconds}, {3, "Three", seconds}};
}

} // namespace

TEST(BreakRun, ThreeStretchesOfTwentySecondsWithChimes)
{
    BreakFixture f(ThreeStretches(20));
    Settings& settings = f.state->settings;
    settings.NumStretches = 3;
    settings.Sound = 1;
    f.window->show();
    ModalCloser closer;
    f.window->StartFirstBreak();
    ASSERT_TRUE(f.window->IsInSession());

    std::vector<int> chimesAt; // tenths of a second from the start
    int tenths = 0;
    // The limit of 900 ticks, 90 seconds, turns a break that never ends into a failed check
    // instead of an endless loop.
    while (f.window->IsInSession() && tenths < 900) {
        // Counting the chimes around a single tick pins each one to the tenth in which it sounded.
        const int before = f.played("done.wav");
        f.tickNext(1);
        ++tenths;
        if (f.played("done.wav") > before)
            chimesAt.push_back(tenths);
    }
    EXPECT_FALSE(f.window->IsInSession());
    ASSERT_EQ(chimesAt.size(), 3u) << "a chime after the first, the second and the third";
    // After 200 ticks exactly 20.0 seconds have run, and a stretch ends only when more than its
    // duration has passed. Each stretch therefore takes 201 ticks, which puts the later chimes at
    // 402 and 603.
    EXPECT_EQ(chimesAt[0], 201) << "the first tick after 20 s";
    EXPECT_EQ(chimesAt[1], 402);
    EXPECT_EQ(chimesAt[2], 603);
    EXPECT_TRUE(closer.titles.contains(QStringLiteral("frmDone")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.window->isInTray()) << "back to the tray";
    EXPECT_EQ(f.state->schedule.LastPopSeconds, SecondsOfDay(f.clock)) << "the next break counts from now";
}

TEST(BreakRun, NextTwiceInABreakOfThreeEndsAfterTheThirdStretchShown)
{
    BreakFixture f(ThreeStretches(20));
    f.state->settings.NumStretches = 3;
    f.state->settings.Sound = 0;
    f.window->show();
    ModalCloser closer;
    f.window->StartFirstBreak();
    f.tickNext(10);
    f.window->cmdNext->click();
    f.tickNext(10);
    f.window->cmdNext->click();
    // Counted from the second click, so the two cut-short stretches, one second each, are left out
    // and the third must run in full.
    int tenths = 0;
    while (f.window->IsInSession() && tenths < 900) {
        f.tickNext(1);
        ++tenths;
    }
    EXPECT_EQ(tenths, 201) << "the break ends when the third stretch shown has run its duration";
}

TEST(BreakRun, PauseIsHeldOncePerPassAtItsFrames)
{
    // As the checks below show, 40 is the frame where the clip halts and 5 the length of the pause
    // in seconds.
    BreakFixture f({{1, "Hold", 20, false, 40, 0, 5}});
    Settings& settings = f.state->settings;
    settings.NumStretches = 1;
    settings.UsePauses = true;
    f.window->show();
    ModalCloser closer;
    f.window->StartFirstBreak();
    const int16_t clip = f.state->playback.AniDeviceId;
    ASSERT_GT(clip, 0);

    // One frame short of the pause, so nothing may halt yet.
    f.clips->positions[clip] = 39;
    f.tickNext(1);
    EXPECT_EQ(f.window->PauseStartedAt, 0.0);
    f.clips->positions[clip] = 41;
    f.tickNext(1);
    EXPECT_GT(f.window->PauseStartedAt, 0.0) << "halts when first seen inside frames 40 to 42";
    EXPECT_TRUE(f.clips->commands.contains(QStringLiteral("pause %1").arg(clip)));
    f.tickNext(50); // 5.0 s: not yet more than the pause length
    EXPECT_GT(f.window->PauseStartedAt, 0.0);
    f.tickNext(1);
    EXPECT_EQ(f.window->PauseStartedAt, 0.0) << "plays on a little over 5 seconds later";
    // The pause's set length is recorded, not the 5.1 seconds that went by until the tick that
    // ended it.
    EXPECT_EQ(f.window->PausedSeconds, 5.0);
    f.tickNext(5); // still at frame 41: held once per pass
    EXPECT_EQ(f.window->PauseStartedAt, 0.0);
    // Leaving the pause's frames ends the pass; without this step, frame 40 would still belong to
    // the pass already held.
    f.clips->positions[clip] = 60;
    f.tickNext(1);
    f.clips->positions[clip] = 40; // the next pass
    f.tickNext(1);
    EXPECT_GT(f.window->PauseStartedAt, 0.0) << "halts again on its next pass";
}

TEST(BreakRun, UsePausesOffNeverHalts)
{
    BreakFixture f({{1, "Hold", 20, false, 40, 0, 5}});
    f.state->settings.UsePauses = false;
    f.window->show();
    f.window->StartFirstBreak();
    // Inside the frames that halt the clip in the test above, so only the setting can make the
    // difference.
    f.clips->positions[f.state->playback.AniDeviceId] = 40;
    f.tickNext(5);
    EXPECT_EQ(f.window->PauseStartedAt, 0.0);
}

TEST(BreakRun, MinimisedBreakEndsUnseenAndCountsTheNextFromItsEnd)
{
    BreakFixture f(ThreeStretches(20));
    Settings& settings = f.state->settings;
    settings.NumStretches = 2;
    settings.Sound = 1;
    settings.Interval = 30;
    f.window->show();
    ModalCloser closer;
    f.window->StartFirstBreak();
    // Two seconds into the first stretch, so both stretches end while the window is minimised.
    f.tickNext(20);
    f.window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.window->IsInSession()) << "the break goes on unseen";
    const int chimesBefore = f.played("done.wav");
    int tenths = 0;
    while (f.window->IsInSession() && tenths < 900) {
        f.tickNext(1);
        ++tenths;
    }
    EXPECT_FALSE(f.window->IsInSession());
    EXPECT_EQ(f.played("done.wav"), chimesBefore) << "no chime while minimised";
    EXPECT_TRUE(closer.titles.isEmpty()) << "no end-of-break window while minimised";
    EXPECT_EQ(f.state->schedule.LastPopSeconds, SecondsOfDay(f.clock));
    EXPECT_EQ(f.state->timer.WaitMinutes, 30);
    EXPECT_TRUE(f.window->tmrPop.isActive());
}

TEST(BreakRun, EndThisSessionGoesToTheTrayAtOnce)
{
    BreakFixture f(ThreeStretches(20));
    f.state->settings.Interval = 30;
    f.window->show();
    ModalCloser closer;
    f.window->StartFirstBreak();
    // Three seconds into the first of three stretches, so the break cannot have ended by itself.
    f.tickNext(30);
    f.window->cmdDone->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.window->IsInSession());
    EXPECT_TRUE(f.window->isInTray());
    EXPECT_TRUE(closer.titles.isEmpty()) << "no end-of-break window";
    EXPECT_EQ(f.state->playback.CurrentStretch, 0);
    EXPECT_EQ(f.state->schedule.LastPopSeconds, SecondsOfDay(f.clock));
    EXPECT_TRUE(f.window->tmrPop.isActive());
}

TEST(BreakRun, FrameModeShowsTheClipFrame)
{
    BreakFixture f({{1, "Hold", 20, false, 40, 0, 5}});
    f.state->flags.FrameMode = true;
    // Built anew after the flag is set, so the window has it from its constructor on.
    f.window = std::make_unique<frmMainMenu>(*f.state);
    f.window->show();
    f.window->StartFirstBreak();
    f.clips->positions[f.state->playback.AniDeviceId] = 17;
    f.tickNext(1);
    EXPECT_EQ(f.window->lblFrame->text(), QStringLiteral("Frame: 17"));
    EXPECT_TRUE(f.window->lblFrame->isVisible());
}

TEST(BreakRun, BreakOfMessagesOnlyShowsOnePictureAndGoesBackToTheTray)
{
    BreakFixture f(std::vector<TestStretch>{TestStretch{}});
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The format is named because Qt cannot tell it from the suffix .DAT.
    ASSERT_TRUE(picture.save(f.folder.filePath("SPLASH01.DAT"), "BMP"));
    Settings& settings = f.state->settings;
    // With no stretch in the sequence, the message picture is all the break has to show.
    settings.SequenceCount = 0;
    settings.ShowMessages = true;
    // The sequence is filled from index 1; CurrentImageSeq goes from 0 to 1 once that picture has
    // been shown.
    settings.SplashSequence[1] = 1;
    settings.SplashSequenceCount = 1;
    settings.CurrentImageSeq = 0;
    settings.ImageSeconds[0] = 4;
    f.state->windows.MessageImageSeconds = 4;
    f.window->show();
    // Minimised first, so that showNormal() below is a real change of state, which starts
    // tmrStartSession.
    f.window->showMinimized();
    QCoreApplication::processEvents();

    ModalCloser closer;
    f.window->showNormal(); // opened from the tray
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.window->tmrStartSession.isActive());
    // Calls the timer's handler directly instead of waiting for the timer to run out.
    f.window->tmrStartSession_Timer();
    QCoreApplication::processEvents();
    EXPECT_EQ(closer.titles, QStringList{QStringLiteral("frmName")}) << "one message picture";
    EXPECT_EQ(settings.CurrentImageSeq, 1);
    EXPECT_FALSE(f.window->IsInSession());
    EXPECT_TRUE(f.window->isInTray()) << "back to the tray";
}
