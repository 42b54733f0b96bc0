/*
 * Tests the finished window, frmDone, and the countdown window, frmNextBreak, together with
 * NextBreakWindow, which loads and unloads the latter. Loading frmDone picks the next message and
 * its display time, but the picture's file name reaches state.windows only when the window closes
 * through CloseDialog or by the user's hand. The countdown window writes its position to the
 * settings on closing and reads it on loading. The windows share one KelvaraState, so what one
 * leaves there affects the next.
 */
#include "FakeClock.h"
#include "FormPlacement.h"
#include "KelvaraState.h"
#include "NextBreakWindow.h"
#include "RecordingSoundDevice.h"
#include "SettingsKey.h"
#include "TestFolders.h"
#include "Twips.h"
#include "frmDone.h"
#include "frmNextBreak.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Reads through a store of its own, so a match shows that the value reached the settings file and
// not just the state in memory. The result is -1 both when the key cannot be opened and when the
// value does not exist.
int32_t storedNumber(const char* name)
{
    RegistryStore store(DefaultRegistryFile());
    const RegistryHandle key = OpenSettingsKey(store);
    if (key == 0)
        return -1;
    const int32_t value = store.ReadNumber(key, QString::fromLatin1(name), -1);
    store.CloseKey(key);
    return value;
}

// A temporary program folder with two hint pictures and a bird-song folder
// with one bird: listed they are 1 Robin.jpg, 2 SPLASH01.DAT, 3 SPLASH02.DAT.
class BreakWindowsTest : public ::testing::Test
{
protected:
    BreakWindowsTest()
    {
        EXPECT_TRUE(dir.isValid());
        // Each language line holds a key, an empty middle field and the text, and ends in CR LF.
        state.lang.addLines("NextStretchIn,,Next break in\r\nMinute,,minute\r\nMinutes,,minutes\r\n");
        state.settings.Interval = 30;
        state.timer.WaitMinutes = 30;
        state.settings.BirdSongsDirectory = dir.path() + "/birds";
        // The format is named because Qt cannot derive one from the ending .DAT.
        for (const char* name : {"SPLASH01.DAT", "SPLASH02.DAT"})
            EXPECT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(dir.path() + "/" + name, "BMP"));
        EXPECT_TRUE(WriteFileBytes(dir.path() + "/birds/Robin.jpg", "jpg"));
        // Four bytes are no playable song; the length comes from the recording device's
        // lengthReply.
        EXPECT_TRUE(WriteFileBytes(dir.path() + "/birds/Robin.wav", "RIFF"));
    }

    // The cast is valid because `state` below is built with a RecordingSoundDevice.
    RecordingSoundDevice& device() { return static_cast<RecordingSoundDevice&>(*state.soundDevice); }

    // Sets the order in which pictures are shown. `images` holds numbers from the sorted listing,
    // and `current` is the position shown last, with 0 for none yet.
    void orderMessages(std::initializer_list<int16_t> images, int16_t current)
    {
        state.settings.ShowMessages = true;
        int16_t position = 0;
        // Positions count from 1, so entry 0 of the sequence stays untouched and the final
        // position equals the count.
        for (const int16_t image : images)
            state.settings.SplashSequence[++position] = image;
        state.settings.SplashSequenceCount = position;
        state.settings.CurrentImageSeq = current;
    }

    // The order of these members matters: `state` takes the clock and the folder's path when it is
    // built, so both must come first.
    QTemporaryDir dir;
    FakeClock clock;
    KelvaraState state{clock, dir.path(), DefaultRegistryFile(), std::make_unique<RecordingSoundDevice>()};
};

TEST_F(BreakWindowsTest, DoneSaysWhenTheNextBreakComes)
{
    struct Case
    {
        int16_t interval;
        const char* text;
    } cases[] = {{1, "Next break in 1 minute"}, {30, "Next break in 30 minutes"}};
    for (const Case& c : cases) {
        // The text is made while the window loads, so the interval has to be set before.
        state.settings.Interval = c.interval;
        frmDone done(state);
        EXPECT_EQ(done.windowTitle(), QStringLiteral("Kelvara"));
        EXPECT_EQ(done.lblDone->text(), QStringLiteral("Finished!"));
        EXPECT_EQ(done.lblNext->text(), QLatin1String(c.text));
        EXPECT_EQ(done.cmdOK->text(), QStringLiteral("OK"));
        EXPECT_TRUE(state.windows.DoneShowing);
        // Without messages it stays in the middle of the screen.
        const QPoint middle = CenteredPosition(ScreenSizeTwips(&done), WindowSizeTwips(&done));
        EXPECT_EQ(done.pos(), QPoint(TwipsToPixels(middle.x()), TwipsToPixels(middle.y())));
    }
    // No window was shown or closed in the loop; destroying it is enough to clear the flag.
    EXPECT_FALSE(state.windows.DoneShowing);
}

TEST_F(BreakWindowsTest, DoneClosesByItselfAndOnOk)
{
    {
        frmDone done(state);
        EXPECT_TRUE(done.tmrDone.isActive()) << "runs from the moment the window loads";
        EXPECT_EQ(done.tmrDone.interval(), 4000);
        // Shortens the wait from four seconds to 20 ms; exec() returns when the tick closes the
        // window.
        done.tmrDone.setInterval(20); // its first tick, sooner
        done.exec();
        EXPECT_FALSE(done.isVisible());
        EXPECT_FALSE(done.tmrDone.isActive());
        EXPECT_FALSE(state.windows.DoneShowing);
    }
    {
        frmDone done(state);
        // exec() blocks, so the click is queued beforehand and delivered by the dialog's own event
        // loop.
        QTimer::singleShot(0, [&] { QTest::mouseClick(done.cmdOK, Qt::LeftButton); });
        done.exec();
        EXPECT_FALSE(done.isVisible());
        EXPECT_FALSE(done.tmrDone.isActive());
        EXPECT_FALSE(state.windows.DoneShowing);
    }
}

TEST_F(BreakWindowsTest, DoneChoosesTheNextMessageAndHandsItOver)
{
    // Position 1 was shown last, so loading moves to position 2, which holds image 2,
    // SPLASH01.DAT.
    orderMessages({3, 2, 1}, 1);
    // Entry 0 is the general time for images without one of their own; image 2 has 9 seconds and
    // must not get these 6.
    state.settings.ImageSeconds[0] = 6;
    state.settings.ImageSeconds[2] = 9;
    frmDone done(state);
    EXPECT_EQ(state.settings.CurrentImageSeq, 2);
    EXPECT_EQ(storedNumber("CurrentImageSeq"), 2) << "the new position is saved";
    EXPECT_EQ(state.windows.MessageImageSeconds, 9) << "the picture's own time";
    // Placed across the middle and 90 twips below it.
    const QSize screen = ScreenSizeTwips(&done);
    const QSize window = WindowSizeTwips(&done);
    EXPECT_EQ(done.pos(), QPoint(TwipsToPixels(screen.width() / 2 - window.width() / 2),
                                 TwipsToPixels(screen.height() / 2 + 90)));
    // Loading has already chosen the picture and its time, but the file name is handed over only
    // by the close that follows.
    EXPECT_TRUE(state.windows.MessageImageFile.isEmpty());
    done.CloseDialog();
    EXPECT_EQ(GetMessageImageFile(state.windows), QStringLiteral("SPLASH01.DAT"));
}

TEST_F(BreakWindowsTest, DoneStartsAtTheFirstMessageAndFallsBackToTheGeneralTime)
{
    // With 0 as the last position, loading goes to position 1: image 3, which is SPLASH02.DAT.
    orderMessages({3, 2}, 0);
    state.settings.ImageSeconds[0] = 6;
    frmDone done(state);
    EXPECT_EQ(state.settings.CurrentImageSeq, 1);
    EXPECT_EQ(state.windows.MessageImageSeconds, 6) << "image 3 has no time of its own";
    done.CloseDialog();
    EXPECT_EQ(GetMessageImageFile(state.windows), QStringLiteral("SPLASH02.DAT"));
}

TEST_F(BreakWindowsTest, DoneTimesABirdPictureByItsSong)
{
    struct Case
    {
        const char* length;
        int16_t seconds;
    } cases[] = {{"7500", 8}, {"8500", 10}, {"", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Position 2 holds image 1, the bird. The order is set again for each row because loading
        // frmDone moves the current position.
        orderMessages({2, 1}, 1);
        // The device reports this as the song's length in milliseconds: "7500" gives 7.5 + 1 =
        // 8.5, rounded to the even 8, and an empty reply gives 5 seconds.
        device().lengthReply = QLatin1String(c.length);
        frmDone done(state);
        EXPECT_EQ(state.settings.CurrentImageSeq, 2);
        EXPECT_EQ(state.windows.MessageImageSeconds, c.seconds);
        EXPECT_TRUE(
            device().requests.contains("mci Open " + dir.path() + "/birds/Robin.wav alias MediaFile"));
        done.CloseDialog();
        EXPECT_EQ(GetMessageImageFile(state.windows), QStringLiteral("Robin.jpg"));
    }
}

TEST_F(BreakWindowsTest, DoneHandsOverNothingForAnImageNoLongerListed)
{
    SetMessageImageFile(state.windows, QStringLiteral("SPLASH02.DAT")); // from an earlier break
    // Image 7 lies beyond the three listed files. With a single entry the position wraps from 1
    // back to 1, and the time falls back to the general 6 seconds.
    orderMessages({7}, 1);
    state.settings.ImageSeconds[0] = 6;
    frmDone done(state);
    EXPECT_EQ(state.settings.CurrentImageSeq, 1);
    EXPECT_EQ(state.windows.MessageImageSeconds, 6);
    done.CloseDialog();
    EXPECT_TRUE(GetMessageImageFile(state.windows).isEmpty()) << "no stale picture of an earlier break";
}

TEST_F(BreakWindowsTest, EveryWayTheUserClosesDoneHandsTheMessageOver)
{
    struct Case
    {
        const char* how;
        std::function<void(frmDone&)> closeIt;
    } cases[] = {
        {"OK", [](frmDone& d) { QTest::mouseClick(d.cmdOK, Qt::LeftButton); }},
        {"Escape", [](frmDone& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"the close box", [](frmDone& d) { d.close(); }},
        {"its time", [](frmDone& d) { d.tmrDone.setInterval(10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Clears the name left by the previous row, which would otherwise satisfy the check at the
        // end without a new handover.
        SetMessageImageFile(state.windows, QString());
        orderMessages({3, 2, 1}, 1);
        frmDone done(state);
        QTimer::singleShot(0, [&] { c.closeIt(done); });
        done.exec();
        EXPECT_FALSE(done.isVisible());
        EXPECT_FALSE(done.tmrDone.isActive());
        EXPECT_FALSE(state.windows.DoneShowing);
        EXPECT_EQ(GetMessageImageFile(state.windows), QStringLiteral("SPLASH01.DAT"));
    }
}

TEST_F(BreakWindowsTest, DoneUnloadedForAChangedOrderHandsNothingOver)
{
    SetMessageImageFile(state.windows, QStringLiteral("SPLASH02.DAT")); // from an earlier break
    orderMessages({3, 2, 1}, 1);
    frmDone done(state);
    // Unload() closes the window without the handover that CloseDialog() makes. The name from the
    // earlier break must go as well, or its picture would follow this one.
    QTimer::singleShot(0, [&] { done.Unload(); });
    done.exec();
    EXPECT_FALSE(done.isVisible());
    EXPECT_FALSE(done.tmrDone.isActive());
    EXPECT_FALSE(state.windows.DoneShowing);
    EXPECT_TRUE(GetMessageImageFile(state.windows).isEmpty()) << "no picture follows this break";
}

TEST_F(BreakWindowsTest, NextBreakLabelAndBar)
{
    // The bar is measured against this span: with 249 seconds left, 1551 of 1800 have passed,
    // which is 86 %. For 3725 seconds, more than the span, the bar stays at 0.
    state.timer.NextBreakSpan = 1800;
    frmNextBreak window(state, {});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelvara"));
    EXPECT_TRUE(window.lblNext->text().isEmpty());
    EXPECT_EQ(window.progressNext->value(), 0);
    EXPECT_EQ(window.progressNext->maximum(), 100);
    EXPECT_EQ(window.NextPrefix, QStringLiteral("Next break in "));
    struct Case
    {
        int32_t seconds;
        const char* caption;
        int bar;
    } cases[] = {
        {3725, "Next break in 01:02:05", 0},
        {125, "Next break in 02:05", 93},
        {900, "Next break in 15:00", 50},
        {249, "Next break in 04:09", 86},
        {0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        window.SetLabel(c.seconds);
        EXPECT_EQ(window.lblNext->text(), QLatin1String(c.caption));
        EXPECT_EQ(window.progressNext->value(), c.bar);
    }
    state.lang.clear();
    // A second window is built because the prefix is expected from loading; with the table cleared
    // it falls back to the English text.
    frmNextBreak plain(state, {});
    EXPECT_EQ(plain.NextPrefix, QStringLiteral("Next Stretch in "));
}

TEST_F(BreakWindowsTest, NextBreakReappearsWhereItWasClosed)
{
    {
        frmNextBreak first(state, {});
        const QSize screen = ScreenSizeTwips(&first);
        const QSize size = WindowSizeTwips(&first);
        // With no stored position the window goes to the lower right, 500 twips from the right
        // edge and 1000 from the bottom.
        EXPECT_EQ(first.pos(), QPoint(TwipsToPixels(screen.width() - size.width() - 500),
                                      TwipsToPixels(screen.height() - size.height() - 1000)));
        EXPECT_TRUE(state.windows.NextBreakShowing);
        EXPECT_EQ(state.windows.NextBreak.data(), &first);
        first.show();
        // A pixel is 15 twips here, so 100 and 80 pixels are stored as 1500 and 1200.
        first.move(100, 80);
        first.close();
        EXPECT_FALSE(state.windows.NextBreakShowing);
        EXPECT_EQ(state.settings.CountdownLeft, 1500);
        EXPECT_EQ(state.settings.CountdownTop, 1200);
        EXPECT_EQ(storedNumber("CountdownLeft"), 1500);
        EXPECT_EQ(storedNumber("CountdownTop"), 1200);
    }
    // Reads the stored twips back and turns them into the same pixels, 1500 / 15 = 100 and 1200 /
    // 15 = 80.
    frmNextBreak again(state, {});
    EXPECT_EQ(again.pos(), QPoint(100, 80));
}

// Follows one owner through its states: switched off, loaded but hidden, shown and unloaded. The
// setting decides whether a window exists, the main window's state whether it is visible.
TEST_F(BreakWindowsTest, RefreshShowsKeepsAndUnloads)
{
    int opened = 0;
    NextBreakWindow owner(state, [&opened] { ++opened; });
    QWidget mainWindow;
    mainWindow.show();

    state.settings.ShowCountdown = false;
    owner.RefreshNextBreakWindow(&mainWindow);
    EXPECT_EQ(owner.nextBreakWindow(), nullptr) << "switched off: nothing loads";

    state.settings.ShowCountdown = true;
    owner.RefreshNextBreakWindow(&mainWindow);
    frmNextBreak* window = owner.nextBreakWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible()) << "loaded but hidden while the main window is up";

    // Minimizing alone is not expected to show the countdown; the refresh that follows does it.
    mainWindow.showMinimized();
    owner.RefreshNextBreakWindow(&mainWindow);
    EXPECT_EQ(owner.nextBreakWindow(), window) << "the loaded window is kept";
    EXPECT_TRUE(window->isVisible());

    QTest::mouseDClick(window->imgStretch, Qt::LeftButton);
    EXPECT_EQ(opened, 1) << "a double click on the picture opens kelvara";

    // 60 and 40 pixels become 900 and 600 twips when the refresh below unloads the window.
    window->move(60, 40);
    state.settings.ShowCountdown = false;
    owner.RefreshNextBreakWindow(&mainWindow);
    // The window is unloaded now, so the test asks the owner again instead of using the old
    // pointer.
    EXPECT_EQ(owner.nextBreakWindow(), nullptr);
    EXPECT_FALSE(state.windows.NextBreakShowing);
    EXPECT_EQ(state.settings.CountdownLeft, 900) << "unloading stores the position";
    EXPECT_EQ(state.settings.CountdownTop, 600);
}

TEST_F(BreakWindowsTest, RefreshLoadsAFreshWindowAfterTheUserClosedIt)
{
    NextBreakWindow owner(state, {});
    QWidget mainWindow;
    mainWindow.showMinimized();
    state.settings.ShowCountdown = true;
    owner.RefreshNextBreakWindow(&mainWindow);
    ASSERT_NE(owner.nextBreakWindow(), nullptr);
    owner.nextBreakWindow()->move(150, 120);
    // The setting stays on while the user closes the window. The owner must notice the loss by
    // itself and return null, so that the next refresh loads a new window at the stored position.
    owner.nextBreakWindow()->close();
    EXPECT_EQ(owner.nextBreakWindow(), nullptr) << "closed by its close box";

    owner.RefreshNextBreakWindow(&mainWindow);
    ASSERT_NE(owner.nextBreakWindow(), nullptr);
    EXPECT_TRUE(owner.nextBreakWindow()->isVisible());
    EXPECT_EQ(owner.nextBreakWindow()->pos(), QPoint(150, 120));
}

} // namespace
