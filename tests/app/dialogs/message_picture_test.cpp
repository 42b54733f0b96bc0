/*
 * Checks the window that shows a hint picture, or a bird's picture while its song plays.
 * ShowMessageImage and ShowBirdWindow block while their modal window is open, so a test queues its
 * checks on a zero timer first, and the window's own event loop runs them. The checks find the
 * window as the active modal widget, read its size, place and timer, and then end it by a click or
 * by calling its timer slot. Sound calls mostly land on a recording device, whose preset reply
 * stands for the song's length; one test drives the SDL output instead.
 */
#include "FakeClock.h"
#include "FormPlacement.h"
#include "MessagePicture.h"
#include "RecordingSoundDevice.h"
#include "SdlSoundDevice.h"
#include "Settings.h"
#include "SoundContext.h"
#include "TestFolders.h"
#include "Twips.h"
#include "frmName.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A program folder with one hint bitmap and a bird-song folder with a
// picture and its song, and the sound operations on a recording device.
class MessagePictureTest : public ::testing::Test
{
protected:
    // The two pictures differ in size (120 by 80 and 90 by 60), so a window's size alone tells
    // which of them was loaded. Pixel contents are left unset because no test looks at them.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Hint pictures are bitmaps under a ".DAT" name.
        ASSERT_TRUE(QImage(120, 80, QImage::Format_RGB32).save(InProgram("SPLASH01.DAT"), "BMP"));
        ASSERT_TRUE(QImage(90, 60, QImage::Format_RGB32).save(InBirds("Robin.jpg"), "JPG"));
        // Four bytes are enough of a song here: on the recording device the length comes from
        // lengthReply, not from the file.
        ASSERT_TRUE(WriteFileBytes(InBirds("Robin.wav"), "RIFF"));
        settings.ShowMessages = true;
        // The order must not be empty, or ShowMessageImage opens no window, even for a picture
        // that exists.
        settings.SplashSequenceCount = 1;
        settings.BirdSongsDirectory = dir.path() + "/birds";
    }

    QString InProgram(const char* name) const { return dir.path() + "/" + name; }
    // Creates the folder on the way, so a caller can write to the returned path at once. Making a
    // folder that already exists does no harm.
    QString InBirds(const char* name) const
    {
        QDir().mkpath(dir.path() + "/birds");
        return dir.path() + "/birds/" + name;
    }

    // Runs `inside` with the picture window once it is on screen, then
    // shows the message; returns whether a window came.
    bool show(const QString& name, int16_t seconds, std::function<void(frmName&)> inside)
    {
        bool shown = false;
        // Must be queued before the blocking call below. It captures locals by reference, so it
        // also has to run before this function returns, which the processEvents() call after the
        // window ensures.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<frmName*>(QApplication::activeModalWidget());
            if (!window)
                return;
            shown = true;
            inside(*window);
        });
        ShowMessageImage(settings, dir.path(), sound, name, seconds);
        // A window that never came leaves the queued check behind: let it run.
        QApplication::processEvents();
        return shown;
    }

    // Members are built in the order of declaration: the sound context at the end takes the
    // folder's path, settings, device and clock, so these have to stand before it.
    QTemporaryDir dir;
    FakeClock clock;
    Settings settings;
    RecordingSoundDevice device;
    SoundContext sound{settings, device, clock, dir.path(), [] {}, {}, {}};
};

// The 3 seconds handed over become a timer interval of 3000 ms. The expected position is worked
// out in twips from the screen and window sizes and turned into pixels for each coordinate.
TEST_F(MessagePictureTest, HintPictureStaysItsTimeAndSitsCentred)
{
    const bool shown = show(QStringLiteral("SPLASH01.DAT"), 3, [](frmName& window) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(window.pictName->size(), QSize(120, 80));
        EXPECT_EQ(window.size(), QSize(120, 80)) << "the window is the picture's size";
        EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
        const QPoint expected = CenteredPosition(ScreenSizeTwips(&window), WindowSizeTwips(&window));
        EXPECT_EQ(window.pos(), QPoint(TwipsToPixels(expected.x()), TwipsToPixels(expected.y())));
        EXPECT_TRUE(window.tmrDone.isActive()) << "the first activation starts the time";
        EXPECT_EQ(window.tmrDone.interval(), 3000);
        // Ends the window at once instead of waiting out the three seconds; show() returns after
        // that.
        window.tmrDone_Timer();
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(device.requests.isEmpty()) << "a hint picture has no song";
}

// The device reports a length of 7500 ms while the caller asks for 3 seconds, so an interval of
// 7500 shows that the song's length wins over the given time.
TEST_F(MessagePictureTest, BirdSongPlaysForItsLengthAndAClickEndsIt)
{
    device.lengthReply = QStringLiteral("7500");
    const QString song = InBirds("Robin.wav");
    const bool shown = show(QStringLiteral("Robin.jpg"), 3, [&](frmName& window) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(window.size(), QSize(90, 60));
        EXPECT_EQ(window.songPath(), song);
        EXPECT_EQ(window.tmrDone.interval(), 7500) << "the song's length, not MessageImageSeconds";
        EXPECT_TRUE(
            device.requests.contains(QStringLiteral("PlaySoundA(\"%1\", %2)").arg(song).arg(SND_ASYNC)))
            << device.requests.join('\n').toStdString();
        // The click is judged by the number of requests: stopping the song has to send at least
        // one more to the device.
        const qsizetype before = device.requests.size();
        QTest::mouseClick(window.pictName, Qt::LeftButton);
        EXPECT_GT(device.requests.size(), before) << "the click stops the song";
        EXPECT_FALSE(window.tmrDone.isActive());
    });
    EXPECT_TRUE(shown);
}

// Takes the reasons for showing nothing one at a time. Messages are switched on again before the
// order is emptied, and the order is filled again before the name and file cases, so each refusal
// has a single cause.
TEST_F(MessagePictureTest, NothingShowsWithoutMessagesOrPicture)
{
    // A window that did come is closed at once, so no case can hang.
    auto closeAny = [](frmName& window) { window.tmrDone_Timer(); };
    settings.ShowMessages = false;
    EXPECT_FALSE(show(QStringLiteral("SPLASH01.DAT"), 3, closeAny)) << "messages are off";
    settings.ShowMessages = true;
    settings.SplashSequenceCount = 0;
    EXPECT_FALSE(show(QStringLiteral("SPLASH01.DAT"), 3, closeAny)) << "the order is empty";
    settings.SplashSequenceCount = 2;
    EXPECT_FALSE(show(QString(), 3, closeAny)) << "no name was handed over";
    EXPECT_FALSE(show(QStringLiteral("SPLASH09.DAT"), 3, closeAny)) << "the file is gone";
    // This file exists, unlike SPLASH09.DAT, so the refusal comes from its contents failing to
    // load as an image.
    ASSERT_TRUE(WriteFileBytes(InProgram("SPLASH02.DAT"), "not a picture"));
    EXPECT_FALSE(show(QStringLiteral("SPLASH02.DAT"), 3, closeAny)) << "the file holds no picture";
}

// Goes through ShowBirdWindow, which is handed the song and finds the picture of the same name
// beside it. The helper show() calls ShowMessageImage, so the timer is set up here by hand.
TEST_F(MessagePictureTest, ABirdWindowShowsThePictureOfItsSongWhileTheSongPlays)
{
    device.lengthReply = QStringLiteral("7500");
    const QString song = InBirds("Robin.wav");
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<frmName*>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        shown = true;
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        EXPECT_EQ(window->size(), QSize(90, 60)) << "the picture beside the song, at its own size";
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
        const QPoint expected = CenteredPosition(ScreenSizeTwips(window), WindowSizeTwips(window));
        EXPECT_EQ(window->pos(), QPoint(TwipsToPixels(expected.x()), TwipsToPixels(expected.y())));
        EXPECT_EQ(window->tmrDone.interval(), 7500);
        EXPECT_TRUE(window->tmrDone.isActive());
        EXPECT_TRUE(
            device.requests.contains(QStringLiteral("PlaySoundA(\"%1\", %2)").arg(song).arg(SND_ASYNC)));
        // A click on the picture before the song has ended stops it.
        const qsizetype before = device.requests.size();
        // No call of the timer slot follows: the click itself has to close the window and let
        // ShowBirdWindow return.
        QTest::mouseClick(window->pictName, Qt::LeftButton);
        EXPECT_GT(device.requests.size(), before) << "the click stops the song";
    });
    ShowBirdWindow(sound, song, 3);
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window has closed";
}

// Runs four kinds of damaged picture through both ways of opening a bird, eight windows in all.
// Each must still open at the fixed empty size, without a pixmap, and start the song.
TEST_F(MessagePictureTest, ABirdWhosePictureCannotBeShownStillSingsInAnEmptyWindow)
{
    // The good bytes are read before any case touches the file, since the first case deletes it
    // and the second needs its first 20 bytes, too few to hold an image.
    const QByteArray jpeg = ReadFileBytes(InBirds("Robin.jpg"));
    struct Case
    {
        const char* what;
        std::function<void()> breakPicture;
    } cases[] = {
        {"missing", [&] { QFile::remove(InBirds("Robin.jpg")); }},
        {"cut short", [&] { WriteFileBytes(InBirds("Robin.jpg"), jpeg.left(20)); }},
        {"not a picture", [&] { WriteFileBytes(InBirds("Robin.jpg"), "GIF? no, text"); }},
        {"a folder",
         [&] {
             QFile::remove(InBirds("Robin.jpg"));
             QDir().mkpath(InBirds("Robin.jpg"));
         }},
    };
    const QString song = InBirds("Robin.wav");
    using Show = std::function<void()>;
    const std::pair<const char*, Show> ways[] = {
        {"the bird window", [&] { ShowBirdWindow(sound, song, 3); }},
        {"the message after a break",
         [&] { ShowMessageImage(settings, dir.path(), sound, QStringLiteral("Robin.jpg"), 3); }},
    };
    for (const Case& c : cases) {
        c.breakPicture();
        for (const auto& [way, showIt] : ways) {
            SCOPED_TRACE(std::string(c.what) + ", " + way);
            // Without this the play request of the round before would satisfy the check below.
            device.requests.clear();
            bool shown = false;
            QTimer::singleShot(0, [&] {
                auto* window = qobject_cast<frmName*>(QApplication::activeModalWidget());
                ASSERT_TRUE(window);
                shown = true;
                ASSERT_TRUE(QTest::qWaitForWindowActive(window));
                EXPECT_EQ(window->size(), frmName::kEmptyPictureSize);
                EXPECT_TRUE(window->pictName->pixmap().isNull());
                EXPECT_TRUE(device.requests.contains(
                    QStringLiteral("PlaySoundA(\"%1\", %2)").arg(song).arg(SND_ASYNC)));
                window->tmrDone_Timer();
            });
            showIt();
            QApplication::processEvents();
            EXPECT_TRUE(shown);
        }
        // Clears the folder that the last case puts in the picture's place. For a plain file or a
        // missing one it does nothing, and the next case writes over what is left.
        QDir(InBirds("Robin.jpg")).removeRecursively();
    }
}

TEST_F(MessagePictureTest, ASongThatDoesNotDecodeLeavesThePictureForItsTime)
{
    // The real output, writing what would be heard to a file.
    QTemporaryDir heard;
    // Both variables have to be set before the device is created, as SDL reads them when it opens
    // its audio output.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", heard.filePath("heard.raw").toUtf8());
    {
        // The inner block ends the device's life before the driver is switched back and before the
        // folder holding its output file is removed.
        SdlSoundDevice output;
        SoundContext realSound{settings, output, clock, dir.path(), [] {}, {}, {}};
        ASSERT_GT(output.waveOutGetNumDevs(), 0);
        // The same undecodable bytes under three extensions. Robin has a picture, Wren and Lark
        // have none, and the window is expected for all three. With no length to go by, the 6
        // seconds handed over give 6000 ms.
        for (const char* name : {"Robin.wav", "Wren.mp3", "Lark.wma"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(WriteFileBytes(InBirds(name), "RIFF....WAVEfmt but nothing a decoder can use"));
            bool shown = false;
            QTimer::singleShot(0, [&] {
                auto* window = qobject_cast<frmName*>(QApplication::activeModalWidget());
                ASSERT_TRUE(window);
                shown = true;
                ASSERT_TRUE(QTest::qWaitForWindowActive(window));
                EXPECT_EQ(window->tmrDone.interval(), 6000) << "no length: the time of the last message";
                EXPECT_FALSE(output.isHearing());
                window->tmrDone_Timer();
            });
            ShowBirdWindow(realSound, InBirds(name), 6);
            QApplication::processEvents();
            EXPECT_TRUE(shown);
        }
    }
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // disk output.
    qputenv("SDL_AUDIODRIVER", "dummy");
    qunsetenv("SDL_DISKAUDIOFILE");
}

TEST(MessagePictureWindow, DesignedTimeWithoutAGivenOneAndNoSongLength)
{
    FakeClock clock;
    Settings settings;
    RecordingSoundDevice device;
    SoundContext sound{settings, device, clock, QString(), [] {}, {}, {}};
    // Built directly and not shown, so no activation starts the timer. A time of 0 leaves the
    // designed interval of 4000 ms, and a song of length 0 leaves it as well.
    frmName window(sound, 0);
    EXPECT_EQ(window.tmrDone.interval(), 4000);
    EXPECT_FALSE(window.tmrDone.isActive()) << "designed disabled until the window is active";
    window.PlayBirdSong(QStringLiteral("/nowhere/song.wav")); // length unknown: 0
    EXPECT_EQ(window.tmrDone.interval(), 4000);
    // A song longer than any short timer still gets its whole time.
    device.lengthReply = QStringLiteral("95000");
    window.PlayBirdSong(QStringLiteral("/nowhere/long.mp3"));
    EXPECT_EQ(window.tmrDone.interval(), 95000);
}

} // namespace
