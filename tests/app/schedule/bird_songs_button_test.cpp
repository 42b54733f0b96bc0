/*
 * Drives the main window's bird songs button, cmdOrder, through a fixture with a fake clock and a
 * list of recorded clip commands. Pictures and songs are written to the settings' bird folder
 * first, and the window is then loaded again so that it sees them. The bird songs dialog is modal,
 * so a callback queued before the click inspects and closes it from inside its own event loop. The
 * tests then check that tmrNext, the clip and the stretch's start time are as they should be
 * afterwards.
 */
#include "BreakFixture.h"
#include "Clock.h"
#include "ProgramFolder.h"
#include "TestFolders.h"
#include "frmBirdSongs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<TestStretch> ThreeStretches()
{
    return {{1, "One", 20}, {2, "Two", 20}, {3, "Three", 20}};
}

void writeBird(const BreakFixture& f, const QString& base, bool withSong)
{
    const QString folder = f.state->settings.BirdSongsDirectory;
    QImage picture(60, 40, QImage::Format_RGB888);
    picture.fill(Qt::darkRed);
    // A failed ASSERT leaves only this helper; the calling test goes on without the file.
    ASSERT_TRUE(picture.save(InFolder(folder, base + QStringLiteral(".jpg")), "JPG"));
    if (withSong) {
        ASSERT_TRUE(WriteFileBytes(InFolder(folder, base + QStringLiteral(".wav")), "RIFF"));
    }
}

// The main window loaded again, as at start-up, over what is on disk now.
void reloadWindow(BreakFixture& f)
{
    // The old window is destroyed before the new one is built, so the two never share f.state.
    f.window.reset();
    f.window = std::make_unique<frmMainMenu>(*f.state);
    f.window->animation().letEventsRun = [&f] {
        QCoreApplication::processEvents();
        f.clock.advanceMs(100);
    };
}

// Runs the step; the bird songs that open are handed to inside and then
// closed. Returns whether they opened.
bool withBirdSongs(const std::function<void()>& step, const std::function<void(frmBirdSongs&)>& inside = {})
{
    bool opened = false;
    // Queued before the step, because a modal dialog does not hand control back until it is
    // closed. With no dialog open the callback leaves opened false.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmBirdSongs*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = true;
        if (inside)
            inside(*dialog);
        dialog->cmdClose->click();
    });
    step();
    // Lets the callback run even if the step opened nothing. It refers to locals of this function,
    // so it must not be left pending on return.
    QApplication::processEvents();
    return opened;
}

} // namespace

TEST(BirdSongsButton, ShownWhenABirdCanSingAndThenEnabled)
{
    struct Case
    {
        const char* what;
        std::function<void(BreakFixture&)> prepare;
        bool shown;
    } cases[] = {
        {"no bird", [](BreakFixture&) {}, false},
        {"a bird without song", [](BreakFixture& f) { writeBird(f, "Owl", false); }, false},
        {"a bird with its song", [](BreakFixture& f) { writeBird(f, "Robin", true); }, true},
        {"no bird folder",
         [](BreakFixture& f) { QDir(f.state->settings.BirdSongsDirectory).removeRecursively(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BreakFixture f(ThreeStretches());
        c.prepare(f);
        reloadWindow(f);
        // The window is never shown here, so isVisible() would be false in every case; isHidden()
        // tells whether the button itself was hidden.
        EXPECT_EQ(!f.window->cmdOrder->isHidden(), c.shown);
        EXPECT_TRUE(f.window->cmdOrder->isEnabled());
    }
}

TEST(BirdSongsButton, TheBreakHaltsWhileTheBirdsSingAndTheStretchStartsAgain)
{
    BreakFixture f(ThreeStretches());
    f.state->settings.NumStretches = 3;
    f.state->settings.Sound = 0;
    writeBird(f, "Robin", true);
    reloadWindow(f);
    f.window->show();
    f.window->StartFirstBreak();
    f.tickNext(150); // 15 of the first stretch's 20 seconds
    ASSERT_EQ(f.state->schedule.StretchesShown, 0);
    const int16_t clip = f.state->playback.AniDeviceId;
    ASSERT_GT(clip, 0);
    // Drops the commands from the start of the break, so the open and play found below were sent
    // after the click.
    f.clips->commands.clear();

    const bool opened =
        withBirdSongs([&] { f.window->cmdOrder->click(); },
                      [&](frmBirdSongs&) {
                          EXPECT_FALSE(f.window->tmrNext.isActive());
                          EXPECT_TRUE(f.clips->commands.contains(QStringLiteral("stop %1").arg(clip)));
                          f.clock.advanceMs(60000); // a minute with the birds
                      });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(f.window->tmrNext.isActive());
    EXPECT_EQ(f.state->playback.StretchStartTime, PlatformTimer(f.clock));
    EXPECT_TRUE(f.clips->commands.contains(QStringLiteral("open ") + f.state->playback.AniFile));
    EXPECT_TRUE(
        f.clips->commands.contains(QStringLiteral("play repeat %1").arg(f.state->playback.AniDeviceId)))
        << f.clips->commands.join('\n').toStdString();

    // The stretch on show runs its whole 20 seconds again.
    f.tickNext(199);
    // 199 ticks make 19.9 seconds and two more make 20.1, just past the 20. The 15 seconds run
    // before the birds must not count.
    EXPECT_EQ(f.state->schedule.StretchesShown, 0);
    f.tickNext(2);
    EXPECT_EQ(f.state->schedule.StretchesShown, 1);
    EXPECT_TRUE(f.window->IsInSession());
}

TEST(BirdSongsButton, WithoutARunningBreakNothingIsStarted)
{
    BreakFixture f(ThreeStretches());
    f.state->settings.SequenceCount = 0; // nothing chosen: the notice shows instead of a clip
    writeBird(f, "Robin", true);
    reloadWindow(f);
    f.window->show();
    f.window->StartFirstBreak();
    ASSERT_FALSE(f.window->tmrNext.isActive());
    f.clips->commands.clear();

    // Calls the handler itself, since click() does nothing on a disabled button.
    EXPECT_TRUE(withBirdSongs([&] { f.window->cmdOrder_Click(); }));
    EXPECT_FALSE(f.window->tmrNext.isActive()) << "no stretch to time";
    EXPECT_EQ(f.state->playback.StretchStartTime, 0.0);
    EXPECT_TRUE(f.clips->commands.isEmpty()) << f.clips->commands.join('\n').toStdString();
}

TEST(BirdSongsButton, BirdsGoneSinceStartUpSaySoAndTheBreakGoesOn)
{
    BreakFixture f(ThreeStretches());
    f.state->dialogMessages.quiet();
    writeBird(f, "Robin", true);
    reloadWindow(f);
    f.window->show();
    f.window->StartFirstBreak();
    f.tickNext(50);
    // Removed after the window has loaded, so the button is still there while the song is not.
    QFile::remove(InFolder(f.state->settings.BirdSongsDirectory, QStringLiteral("Robin.wav")));

    EXPECT_FALSE(withBirdSongs([&] { f.window->cmdOrder->click(); }));
    ASSERT_EQ(f.state->dialogMessages.shown().size(), 1u);
    EXPECT_TRUE(f.window->tmrNext.isActive());
    // Five seconds had run, yet the stretch starts again from now although no dialog opened.
    EXPECT_EQ(f.state->playback.StretchStartTime, PlatformTimer(f.clock));
}
