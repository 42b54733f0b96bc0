/*
 * Tests the clip player on generated clips whose frames carry their own number, so the picture on
 * screen can be compared with the position the device reports. The fixture opens a clip by path,
 * places its widget in a host area and works with the returned id. Most tests then pause the clip
 * and step it by showNextFrame, which makes the frames independent of real time; a few let it run
 * and wait. Beyond playback they check how frames are kept or decoded again, how devices end and
 * what is repainted.
 */
#include "ClipDeviceFfmpeg.h"
#include "ClipFixtures.h"
#include "ClipFrameStore.h"
#include "ClipWidget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A main window with a clip area of the clips' size.
class ClipDeviceTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    // Held by pointer so that a test can destroy the window while clips are open. The player is
    // declared later and therefore destroyed first at the end of a test.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* picAni = nullptr;
    ClipDeviceFfmpeg clips;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        window->resize(200, 120);
        picAni = new QWidget(window.get());
        picAni->setGeometry(10, 10, 64, 48);
        window->show();
    }

    // Does the three steps a clip needs before it is seen: open, give it a host, place it. An id
    // of 0 means the open failed and is passed on untouched. The empty rectangle makes the clip
    // cover its host.
    int16_t openIn(const QString& path)
    {
        const int16_t id = clips.open(path, window.get());
        if (id != 0) {
            clips.window(id, picAni);
            clips.put(id, QRect());
        }
        return id;
    }

    // The number painted on screen, read from a grab of the clip's window.
    int painted(int16_t id) { return NumberShown(clips.clipWidget(id)->grab().toImage()); }

    QString mjpeg(const QString& name, int frames = 12, int fps = 10)
    {
        return MakeNumberedClip(folder.filePath(name),
                                {QStringLiteral("-c:v"), QStringLiteral("mjpeg"), QStringLiteral("-q:v"),
                                 QStringLiteral("2"), QStringLiteral("-pix_fmt"), QStringLiteral("yuvj420p")},
                                frames, fps);
    }
};

TEST_F(ClipDeviceTest, EveryClassicCodecOpensStepsAndLoopsWithThePaintedFrameReported)
{
    // The encoder list holds ffmpeg options; the last codec has none, and its file comes from
    // WriteNumberedRleClip instead.
    struct Codec
    {
        const char* name;
        QStringList encoder; // empty: written by hand
    };
    const Codec codecs[] = {
        {"mjpeg", {"-c:v", "mjpeg", "-q:v", "2", "-pix_fmt", "yuvj420p"}},
        {"rawvideo", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}},
        {"msvideo1", {"-c:v", "msvideo1"}},
        {"cinepak", {"-c:v", "cinepak"}},
        {"msrle", {}},
    };
    constexpr int frames = 12;
    for (const Codec& codec : codecs) {
        SCOPED_TRACE(codec.name);
        const QString path = folder.filePath(QLatin1String(codec.name) + QStringLiteral(".avi"));
        if (codec.encoder.isEmpty())
            ASSERT_TRUE(WriteNumberedRleClip(path, frames));
        else
            ASSERT_FALSE(MakeNumberedClip(path, codec.encoder, frames).isEmpty());

        const int16_t id = openIn(path);
        ASSERT_NE(id, 0);
        ClipWidget* clip = clips.clipWidget(id);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->parentWidget(), picAni);
        EXPECT_TRUE(clip->isVisible());
        EXPECT_DOUBLE_EQ(clip->frameRate(), 10.0);
        EXPECT_EQ(clips.position(id), 0);
        EXPECT_EQ(painted(id), 0);
        // Playing first switches repeating on, and the pause then stops the clip from moving by
        // itself. From here on showNextFrame alone moves it, and it still wraps at the end.
        clips.play(id, true);
        clips.pause(id);
        // With 12 frames this makes 27 steps: the clip returns to frame 0 at steps 12 and 24 and
        // ends on frame 3, so two wraps are covered.
        for (int step = 1; step <= 2 * frames + 3; ++step) {
            clip->showNextFrame();
            ASSERT_EQ(clips.position(id), step % frames) << "step " << step;
            ASSERT_EQ(painted(id), step % frames) << "step " << step;
        }
        EXPECT_TRUE(clips.close(id));
    }
}

TEST_F(ClipDeviceTest, PlayingInRealTimeThePaintedFrameIsAlwaysTheReportedOne)
{
    // 12 frames at 25 per second last 480 ms, so the 1500 ms below have room for about three
    // passes.
    const int16_t id = openIn(mjpeg(QStringLiteral("fast.avi"), 12, 25));
    ASSERT_NE(id, 0);
    ASSERT_TRUE(clips.play(id, true));
    QSet<int> seen;
    int loops = 0;
    int previous = 0;
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < 1500) {
        QTest::qWait(3);
        const int position = *clips.position(id);
        // The event loop does not turn between reading the position and grabbing the widget, so a
        // difference would mean that the two are not changed together.
        ASSERT_EQ(painted(id), position);
        seen.insert(position);
        // A repeating clip goes to a smaller number only by starting again.
        if (position < previous)
            ++loops;
        previous = position;
    }
    EXPECT_GE(loops, 1) << "the clip started again at frame 0";
    // Eight of the twelve frames are enough, as a busy machine may miss some between two looks.
    EXPECT_GE(seen.size(), 8);
    EXPECT_TRUE(seen.contains(0));
}

TEST_F(ClipDeviceTest, PauseHoldsTheFrameAndPlayGoesOnFromIt)
{
    const int16_t id = openIn(mjpeg(QStringLiteral("pause.avi")));
    ASSERT_NE(id, 0);
    clips.play(id, true);
    QElapsedTimer waited;
    waited.start();
    // Waits for a frame in the middle of the clip, so that going on from it differs clearly from
    // starting over. The limit keeps a clip that never moves from hanging the test.
    while (*clips.position(id) < 5 && waited.elapsed() < 10000)
        QTest::qWait(2);
    ASSERT_TRUE(clips.pause(id));
    const int held = *clips.position(id);
    // Longer than three frames at 10 per second, so a clip that still ran would have moved.
    QTest::qWait(350);
    EXPECT_EQ(clips.position(id), held);
    EXPECT_EQ(painted(id), held);

    ASSERT_TRUE(clips.play(id, true));
    waited.restart();
    while (*clips.position(id) == held && waited.elapsed() < 10000)
        QTest::qWait(2);
    // On from the frame where it stood (a frame or two more when this
    // process was held up), not from the beginning.
    const int movedOn = (*clips.position(id) - held + 12) % 12;
    EXPECT_GE(movedOn, 1);
    EXPECT_LE(movedOn, 3);
    EXPECT_EQ(painted(id), *clips.position(id));

    // Stop holds the frame as well.
    ASSERT_TRUE(clips.stop(id));
    const int stopped = *clips.position(id);
    QTest::qWait(250);
    EXPECT_EQ(clips.position(id), stopped);
}

TEST_F(ClipDeviceTest, AClipPlayedWithoutRepeatStopsAtItsLastFrame)
{
    const int16_t id = openIn(mjpeg(QStringLiteral("once.avi"), 5));
    ASSERT_NE(id, 0);
    clips.play(id, false);
    ClipWidget* clip = clips.clipWidget(id);
    // Four steps reach the last frame, number 4; the other four must neither wrap nor move past
    // it.
    for (int i = 0; i < 8; ++i)
        clip->showNextFrame();
    EXPECT_EQ(clips.position(id), 4);
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(ClipDeviceTest, ClipsThatCannotBeOpenedGiveNoDevice)
{
    const QString good = mjpeg(QStringLiteral("good.avi"));
    // The first 300 bytes are a genuine beginning of a clip, which tests a file that breaks off
    // rather than one of a wrong kind.
    QByteArray truncated = ReadFileBytes(good).left(300);
    const QString cut = folder.filePath(QStringLiteral("cut.avi"));
    WriteFileBytes(cut, truncated);
    const QString empty = folder.filePath(QStringLiteral("empty.avi"));
    WriteFileBytes(empty, QByteArray());
    const QString text = folder.filePath(QStringLiteral("text.avi"));
    WriteFileBytes(text, QByteArray("RIFF this is not a clip at all"));
    // A readable sound file under a clip's name: it can be recognised as media but has no
    // pictures.
    const QString sound = folder.filePath(QStringLiteral("sound.avi"));
    ASSERT_TRUE(WriteSquareWav(sound, 0.2, 1000));

    for (const QString& path : {folder.filePath(QStringLiteral("missing.avi")), empty, text, cut, sound}) {
        EXPECT_EQ(clips.open(path, window.get()), 0) << path.toStdString();
    }
    EXPECT_TRUE(window->findChildren<ClipWidget*>().isEmpty()) << "nothing left behind";
    // 0 is what a failed open returns, so callers may pass it on and get a refusal instead of an
    // answer.
    EXPECT_FALSE(clips.position(0).has_value());
    EXPECT_FALSE(clips.play(0, true));
    EXPECT_FALSE(clips.close(0));
}

TEST_F(ClipDeviceTest, EmptyChunksRepeatThePictureButCountAsFrames)
{
    const QString path = folder.filePath(QStringLiteral("gaps.avi"));
    // The arguments are 10 frames at 10 per second, 64 by 48 pixels, with frames 3, 4 and 9 left
    // empty.
    ASSERT_TRUE(WriteNumberedRleClip(path, 10, 10, 64, 48, {3, 4, 9}));
    const int16_t id = openIn(path);
    ASSERT_NE(id, 0);
    ClipWidget* clip = clips.clipWidget(id);
    clips.play(id, true);
    clips.pause(id);
    // Indexed by step. Frames 3 and 4 still show picture 2 and frame 9 shows picture 8, while the
    // position counts on; step 10 is frame 0 again.
    const int pictures[] = {0, 1, 2, 2, 2, 5, 6, 7, 8, 8, 0, 1};
    EXPECT_EQ(painted(id), 0);
    for (int step = 1; step < 12; ++step) {
        clip->showNextFrame();
        EXPECT_EQ(clips.position(id), step % 10) << step;
        EXPECT_EQ(painted(id), pictures[step]) << step;
    }
}

TEST_F(ClipDeviceTest, AShortLoopDecodesEachPictureOnceAndShowsTheSamePicturesOnEveryPass)
{
    struct Case
    {
        const char* name;
        int frames;
        std::set<int> gaps; // frames without a picture of their own
    };
    const Case cases[] = {
        {"every frame a picture", 12, {}},
        {"empty chunks between pictures", 10, {3, 4, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("loop%1.avi").arg(c.frames));
        ASSERT_TRUE(WriteNumberedRleClip(path, c.frames, 10, 64, 48, c.gaps));
        const int16_t id = openIn(path);
        ASSERT_NE(id, 0);
        ClipWidget* clip = clips.clipWidget(id);
        clips.play(id, true);
        clips.pause(id);
        // The opened clip already shows frame 0, so its picture is taken before the first step and
        // frames - 1 steps complete the pass.
        std::vector<QImage> firstPass{clip->grab().toImage()};
        for (int step = 1; step < c.frames; ++step) {
            clip->showNextFrame();
            firstPass.push_back(clip->grab().toImage());
        }
        // The last frame is on screen but the clip has not wrapped yet, so it has not begun to
        // play from the kept pictures.
        EXPECT_FALSE(clip->playsKeptPictures());
        for (int pass = 2; pass <= 3; ++pass) {
            for (int frame = 0; frame < c.frames; ++frame) {
                clip->showNextFrame();
                ASSERT_EQ(clips.position(id), frame) << "pass " << pass;
                ASSERT_EQ(clip->grab().toImage(), firstPass[static_cast<size_t>(frame)])
                    << "pass " << pass << ", frame " << frame;
            }
        }
        EXPECT_TRUE(clip->playsKeptPictures());
        // The count covers three passes and still equals one pass of real pictures: 12 for the
        // first case, 10 - 3 = 7 for the second.
        EXPECT_EQ(clip->picturesDecoded(), c.frames - static_cast<int>(c.gaps.size()));
        EXPECT_TRUE(clips.close(id));
    }
}

TEST_F(ClipDeviceTest, AClipTooLargeToKeepIsDecodedAgainOnEveryPass)
{
    constexpr int frames = 14;
    const QSize size(1280, 720);
    // The precondition of the test: should the limit grow beyond this clip, the test fails here
    // instead of failing later for an unclear reason.
    ASSERT_GT(ClipFrameStore::bytesFor(size, frames), ClipFrameStore::kMaxBytes);
    const QString path =
        MakeNumberedClip(folder.filePath(QStringLiteral("large.avi")),
                         {QStringLiteral("-c:v"), QStringLiteral("mjpeg"), QStringLiteral("-q:v"),
                          QStringLiteral("2"), QStringLiteral("-pix_fmt"), QStringLiteral("yuvj420p")},
                         frames, 10, size);
    ASSERT_FALSE(path.isEmpty());
    const int16_t id = openIn(path);
    ASSERT_NE(id, 0);
    ClipWidget* clip = clips.clipWidget(id);
    EXPECT_EQ(clip->clipSize(), size);
    clips.play(id, true);
    clips.pause(id);
    // 30 steps end on frame 2 of the third pass, so 28 + 3 = 31 pictures have been needed by then.
    for (int step = 1; step <= 2 * frames + 2; ++step) {
        clip->showNextFrame();
        ASSERT_EQ(clips.position(id), step % frames) << "step " << step;
        ASSERT_EQ(painted(id), step % frames) << "step " << step;
    }
    EXPECT_FALSE(clip->playsKeptPictures());
    // Three passes begun: every picture of the first two, and the first
    // pictures of the third (one of them perhaps still being decoded ahead).
    EXPECT_GE(clip->picturesDecoded(), 2 * frames + 3);
    EXPECT_LE(clip->picturesDecoded(), 2 * frames + 4);
}

TEST_F(ClipDeviceTest, EachOpenIsANewDeviceAndAClosedOneNoLongerAnswers)
{
    const QString path = mjpeg(QStringLiteral("two.avi"));
    const int16_t first = openIn(path);
    const int16_t second = openIn(path);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    // Serves only for comparison after the close; the widget is not used through this pointer any
    // more.
    ClipWidget* firstWindow = clips.clipWidget(first);
    EXPECT_TRUE(clips.close(first));
    EXPECT_FALSE(window->findChildren<ClipWidget*>().contains(firstWindow));
    EXPECT_FALSE(clips.position(first).has_value());
    EXPECT_FALSE(clips.play(first, true));
    EXPECT_FALSE(clips.close(first));
    const int16_t third = openIn(path);
    EXPECT_NE(third, first) << "a closed id is not given out again at once";

    // A window that goes away with its main window leaves a device that no
    // longer answers.
    window.reset();
    EXPECT_FALSE(clips.position(second).has_value());
    EXPECT_FALSE(clips.play(third, true));
}

TEST_F(ClipDeviceTest, TheClipWindowCoversItsHostAndFollowsItsSize)
{
    const int16_t id = openIn(mjpeg(QStringLiteral("size.avi")));
    ASSERT_NE(id, 0);
    ClipWidget* clip = clips.clipWidget(id);
    EXPECT_EQ(clip->geometry(), picAni->rect());
    // The host changes size without another put(), so the clip's widget has to follow by itself.
    picAni->resize(128, 96);
    EXPECT_EQ(clip->geometry(), picAni->rect());
    // The picture keeps its size, in the middle.
    for (int i = 0; i < 5; ++i)
        clip->showNextFrame();
    const QImage grab = clip->grab().toImage();
    // The 64 by 48 picture sits in the middle of 128 by 96, which leaves 32 pixels at the left and
    // 24 at the top.
    EXPECT_EQ(NumberShown(grab.copy(32, 24, 64, 48)), 5);
    EXPECT_NE(qGray(grab.pixel(5, 5)), 6 * kGreyStep) << "nothing of the picture in the corner";
    // A rectangle that is not empty replaces covering the host.
    clips.put(id, QRect(0, 0, 64, 48));
    EXPECT_EQ(clip->geometry(), QRect(0, 0, 64, 48));
}

TEST_F(ClipDeviceTest, AFramePaintsTheWindowsBeneathOnlyWhereThePictureLeavesThemVisible)
{
    // Counts the paints of the clip's host.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            // Returning false passes the event on, so the host is painted as usual while it is
            // counted.
            return false;
        }
    };
    struct Case
    {
        const char* what;
        QSize host;
        bool hostPainted;
    };
    const Case cases[] = {
        {"the picture covers its host", QSize(64, 48), false},
        {"the host is larger than the picture", QSize(128, 96), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picAni->resize(c.host);
        const int16_t id = openIn(mjpeg(QStringLiteral("paint.avi")));
        ASSERT_NE(id, 0);
        ClipWidget* clip = clips.clipWidget(id);
        // Works off the paints caused by opening and resizing, which would otherwise be counted as
        // the frames' own.
        QCoreApplication::processEvents();
        PaintCounter counter;
        picAni->installEventFilter(&counter);
        for (int i = 1; i <= 5; ++i) {
            clip->showNextFrame();
            // Run after each frame, because Qt merges pending updates and several frames could end
            // up in one paint.
            QCoreApplication::processEvents();
        }
        // Removed before the grabs below, since grabbing the window paints the host too and would
        // raise the count.
        picAni->removeEventFilter(&counter);
        EXPECT_EQ(counter.paints > 0, c.hostPainted) << counter.paints << " paints";
        // Either way the window shows the frame on screen, with the host's
        // background around a smaller picture.
        const QImage shown = window->grab().toImage().copy(picAni->geometry());
        // For the larger host this is (32, 24), for the host of the picture's own size (0, 0).
        const QRect picture((c.host.width() - 64) / 2, (c.host.height() - 48) / 2, 64, 48);
        EXPECT_EQ(NumberShown(shown.copy(picture)), 5);
        if (c.hostPainted) {
            // The pixel compared lies just outside the host's top left corner, where the window's
            // own background shows.
            EXPECT_EQ(shown.pixel(1, 1), window->grab().toImage().pixel(picAni->x() - 1, picAni->y() - 1))
                << "the host's background in the corner";
        }
        // Closed so that the next case has no older clip in the same host to cover it or paint
        // with it.
        clips.close(id);
    }
}

} // namespace
