/*
 * Drives the showing of stretches (ShowStretch, StopAnimation, PlayAnimation and their neighbours)
 * against a small window, recording devices and a clock that the tests move. The fixture binds
 * these into an AnimationContext, so a call changes the shared PlaybackState, the window and the
 * devices' request lists, which the tests then compare. During a stand or sit prompt, time passes
 * through the context's event callback, which notes what the window shows and moves the clock on.
 * The tests at the end play real clips through ClipDeviceFfmpeg on the same fixture.
 */
#include "Animation.h"
#include "ClipDeviceFfmpeg.h"
#include "ClipFixtures.h"
#include "ClipWidget.h"
#include "FakeClock.h"
#include "RecordingClipDevice.h"
#include "RecordingSoundDevice.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

// The main window as the showing of a stretch sees it.
class TestWindow final : public QWidget, public StretchView
{
public:
    TestWindow()
    {
        resize(320, 200);
        m_picAni = new QWidget(this);
        m_picAni->setGeometry(10, 10, 64, 48);
        m_standing = new QLabel(this);
        // A child that is not hidden explicitly appears together with its window, which would look
        // like a prompt on show from the start.
        m_standing->hide();
        m_title = new QLabel(this);
        m_info = new QLabel(this);
        m_prev = new QPushButton(QStringLiteral("<< &Previous Stretch"), this);
        m_next = new QPushButton(QStringLiteral("&Next Stretch >>"), this);
    }

    QWidget* picAni() override { return m_picAni; }
    void setStandingText(const QString& text) override { m_standing->setText(text); }
    void setStandingVisible(bool visible) override { m_standing->setVisible(visible); }
    void setTitle(const QString& text) override { m_title->setText(text); }
    void setInfo(const QString& text) override { m_info->setText(text); }
    void setPrevEnabled(bool enabled) override { m_prev->setEnabled(enabled); }
    void setNextEnabled(bool enabled) override { m_next->setEnabled(enabled); }
    bool IsInSession() const override { return inSession; }
    void ClearHold() override { ++clearHolds; }
    void Refresh() override
    {
        ++refreshes;
        repaint();
    }

    QLabel* standing() const { return m_standing; }
    QString title() const { return m_title->text(); }
    QString info() const { return m_info->text(); }
    bool prevEnabled() const { return m_prev->isEnabled(); }
    bool nextEnabled() const { return m_next->isEnabled(); }

    bool inSession = true;
    int clearHolds = 0;
    int refreshes = 0;

private:
    QWidget* m_picAni;
    QLabel* m_standing;
    QLabel* m_title;
    QLabel* m_info;
    QPushButton* m_prev;
    QPushButton* m_next;
};

// One prompt wait as the window showed it.
struct PromptMoment
{
    bool standingShown;
    QString standingText;
    bool picAniHidden;
    bool prevEnabled;
    bool nextEnabled;
    QString title;
    QString info;
};

// The order of the members matters: C++ initialises them as declared, and sound and ctx are built
// from the settings, devices, clock and window above them. Whatever context() hands over has to
// stay above ctx.
class AnimationTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    Settings settings;
    StretchTable stretches;
    PlaybackState state;
    TestWindow window;
    RecordingClipDevice fakeClips;
    RecordingSoundDevice soundDevice;
    FakeClock clock;
    SoundContext sound{settings, soundDevice, clock, folder.path(), {}, {}, {}};
    std::vector<PromptMoment> waits;
    std::function<void()> duringWait; // what a test does while the prompt waits

    // Binds the fixture's state to the given clip device, so the same state and window serve
    // recorded and real clips. Text keys come back in angle brackets, PleaseStand as
    // <PleaseStand>, so a test sees which key was asked for. The callback captures this, so a
    // context must not outlive its fixture.
    AnimationContext context(ClipDevice& clips)
    {
        return AnimationContext{
            state,
            stretches,
            settings,
            window,
            clips,
            sound,
            clock,
            [](const char* key) { return QStringLiteral("<%1>").arg(QLatin1String(key)); },
            [this] {
                // The moment is stored before the clock moves and before duringWait runs, so
                // inside duringWait waits.size() already counts the current wait.
                waits.push_back({window.standing()->isVisible(), window.standing()->text(),
                                 window.picAni()->isHidden(), window.prevEnabled(), window.nextEnabled(),
                                 window.title(), window.info()});
                // Nothing sleeps here: one wait is worth 100 ms of clock time, so a five-second
                // prompt takes about 50 calls.
                clock.advanceMs(100);
                if (duringWait)
                    duringWait();
            }};
    }
    AnimationContext ctx = context(fakeClips);

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        settings.StandingSeconds = 5;
        // isVisible() is true for a child only while its ancestors are shown as well; without this
        // the standing label would read as invisible even during a prompt.
        window.show();
    }

    // Table element index: stretch file KELVRAnn.dat (n = index) with its
    // blank-padded title and instructions; a voice file beside it on request.
    void addStretch(int index, bool standing, bool withVoice = false)
    {
        StretchRecord& s = stretches[static_cast<size_t>(index)];
        // The index is padded to two digits, so 1 gives KELVRA01.dat.
        s.Path = folder.filePath(QStringLiteral("KELVRA%1.dat").arg(index, 2, 10, QLatin1Char('0')));
        WriteFileBytes(s.Path, "header");
        s.Title = QByteArray("Stretch ") + QByteArray::number(index);
        // "Stretch 1" has 9 characters and gets 55 blanks to fill 64; the tests compare the
        // window's title with the text without them.
        s.Title.append(QByteArray(64 - s.Title.size(), ' '));
        s.Instructions = QByteArray("Do this ") + QByteArray::number(index);
        s.Instructions.append(QByteArray(1024 - s.Instructions.size(), ' '));
        s.Duration = 20;
        s.Number = static_cast<int16_t>(index);
        s.Standing = standing;
        if (withVoice)
            WriteFileBytes(VoiceFileFor(s), "voice");
    }

    QString clipFile(const QString& name)
    {
        // The file must exist, because ShowStretch ignores a clip whose file is missing. Its
        // content is no clip, which is enough for the recording device but makes the real player
        // fail to open it.
        const QString path = folder.filePath(name);
        WriteFileBytes(path, "clip");
        return path;
    }

    // Counts the waits since the list was last cleared, so a test that measures a second prompt
    // has to clear waits first.
    double promptSeconds() const { return waits.size() * 0.1; }
};

TEST_F(AnimationTest, ShowStretchOpensPlaysAndLabelsTheClipInOrder)
{
    addStretch(1, false);
    // The byte 0x96 is the en dash in Windows-1252, expected below as U+2013. The blank after it
    // also ends the hex escape. The text is 17 bytes long, hence 64 - 17 blanks.
    stretches[1].Title = QByteArray("Neck \x96 slow turns") + QByteArray(64 - 17, ' ');
    // Blanks at the end are cut, while the line break inside the text has to survive.
    stretches[1].Instructions = QByteArray("Turn your head.\r\nSlowly.  ") + QByteArray(990, ' ');
    const QString clip = clipFile(QStringLiteral("KLV1.Avi"));
    clock.setTime(QTime(10, 30, 0));

    ShowStretch(ctx, 1, clip);

    // The device must be opened before it has an id, and the window and its rectangle are set
    // before playing, so the clip starts in its place.
    EXPECT_EQ(fakeClips.commands, QStringList({"open " + clip, "window 1", "put 1", "play repeat 1"}));
    EXPECT_EQ(window.title(), QString::fromUtf8("Neck \u2013 slow turns"));
    EXPECT_EQ(window.info(), QStringLiteral("Turn your head.\r\nSlowly."));
    EXPECT_EQ(state.CurrentStretch, 1);
    EXPECT_EQ(state.AniDeviceId, 1);
    EXPECT_EQ(state.AniFile, clip);
    EXPECT_FALSE(state.AniClosed);
    EXPECT_EQ(state.PreviousClipFile, clip);
    // The start time counts seconds since midnight: 10:30 is 37800.
    EXPECT_DOUBLE_EQ(state.StretchStartTime, 10 * 3600 + 30 * 60);
    EXPECT_FALSE(window.picAni()->isHidden());
    EXPECT_EQ(window.clearHolds, 2) << "once when the clip was closed, once when it started";
    EXPECT_TRUE(waits.empty()) << "a sitting stretch after sitting needs no prompt";
}

TEST_F(AnimationTest, SittingStandingSittingShowsStandUpThenSitDown)
{
    addStretch(1, false);
    addStretch(2, true);
    addStretch(3, false);

    ShowStretch(ctx, 1, clipFile(QStringLiteral("a.Avi")));
    EXPECT_TRUE(waits.empty());

    ResetCurrentStretch(ctx);
    // Clearing after the reset drops whatever closing the first clip recorded, so the list holds
    // only what showing the second one sends.
    fakeClips.commands.clear();
    const QString second = clipFile(QStringLiteral("b.Avi"));
    duringWait = [&] { EXPECT_TRUE(fakeClips.commands.filter(QStringLiteral("open")).isEmpty()); };
    ShowStretch(ctx, 2, second);
    ASSERT_FALSE(waits.empty());
    // With steps of 0.1 seconds this tolerance accepts 49 to 51 waits, one step either way for how
    // the end of the prompt is compared.
    EXPECT_NEAR(promptSeconds(), 5.0, 0.15);
    for (const PromptMoment& m : waits) {
        EXPECT_TRUE(m.standingShown);
        EXPECT_EQ(m.standingText, QStringLiteral("\r\n\r\n\r\n<PleaseStand>"));
        EXPECT_TRUE(m.picAniHidden);
        // Previous is off during a prompt, while Next stays on because it can cut the prompt
        // short.
        EXPECT_FALSE(m.prevEnabled);
        EXPECT_TRUE(m.nextEnabled);
    }
    EXPECT_FALSE(window.standing()->isVisible());
    EXPECT_FALSE(window.picAni()->isHidden());
    EXPECT_TRUE(window.prevEnabled());
    EXPECT_FALSE(state.PromptShown);
    // The count runs from the start of the test, so the first stretch, which had no prompt, added
    // no refresh.
    EXPECT_EQ(window.refreshes, 1);
    EXPECT_TRUE(fakeClips.commands.contains("open " + second)) << "the clip follows the prompt";
    // The next stretch is compared with this posture, which is why the sitting stretch 3 below
    // prompts again.
    EXPECT_TRUE(state.LastStanding);

    waits.clear();
    duringWait = nullptr;
    ResetCurrentStretch(ctx);
    ShowStretch(ctx, 3, clipFile(QStringLiteral("c.Avi")));
    ASSERT_FALSE(waits.empty());
    EXPECT_EQ(waits.front().standingText, QStringLiteral("\r\n\r\n\r\n<PleaseSit>"));
    EXPECT_NEAR(promptSeconds(), 5.0, 0.15);
    EXPECT_FALSE(state.LastStanding);
}

TEST_F(AnimationTest, PromptStandsBesideTheComingStretchesTitleAndInstructions)
{
    // Sitting, standing, sitting: both prompts, each after another stretch
    // was on show, the first of a new break after the last of the one before.
    addStretch(1, false);
    addStretch(2, true);
    addStretch(3, false);
    ShowStretch(ctx, 1, clipFile(QStringLiteral("a.Avi")));
    // Stretch 2 changes from sitting to standing and stretch 3 back again, so both rounds have a
    // prompt whose labels could still be those of the stretch before.
    for (const int coming : {2, 3}) {
        SCOPED_TRACE(coming);
        waits.clear();
        ResetCurrentStretch(ctx);
        ShowStretch(ctx, coming, clipFile(QStringLiteral("%1.Avi").arg(coming)));
        ASSERT_FALSE(waits.empty()) << "the posture changes, so a prompt shows";
        for (const PromptMoment& m : waits) {
            EXPECT_EQ(m.title, QStringLiteral("Stretch %1").arg(coming));
            EXPECT_EQ(m.info, QStringLiteral("Do this %1").arg(coming));
        }
    }
    waits.clear();
    ResetCurrentStretch(ctx);
    ResetStandingState(ctx); // a new break starts sitting
    ShowStretch(ctx, 2, clipFile(QStringLiteral("next-break.Avi")));
    ASSERT_FALSE(waits.empty());
    EXPECT_EQ(waits.front().title, QStringLiteral("Stretch 2")) << "never the previous break's last stretch";
}

TEST_F(AnimationTest, PromptsAreOffOutsideOneToSixtySeconds)
{
    addStretch(1, true);
    // 0 and 61 lie just outside the accepted range of 1 to 60; -1 and 600 lie further out.
    for (int seconds : {0, -1, 61, 600}) {
        settings.StandingSeconds = static_cast<int16_t>(seconds);
        // Both resets are needed in each round: with stretch 1 still current only its time would
        // restart, and with LastStanding still true there would be no change of posture, so the
        // missing prompt would prove nothing.
        ResetCurrentStretch(ctx);
        ResetStandingState(ctx);
        ShowStretch(ctx, 1, clipFile(QStringLiteral("s.Avi")));
        EXPECT_TRUE(waits.empty()) << seconds;
        EXPECT_FALSE(window.standing()->isVisible()) << seconds;
        // The posture is recorded even when no prompt is shown, so switching prompts off does not
        // leave it stale.
        EXPECT_TRUE(state.LastStanding) << seconds;
        EXPECT_EQ(state.CurrentStretch, 1) << seconds;
    }
}

TEST_F(AnimationTest, ASixtySecondPromptLastsAMinuteUnlessNextCutsItShort)
{
    addStretch(1, true);
    settings.StandingSeconds = 60;
    ShowStretch(ctx, 1, clipFile(QStringLiteral("full.Avi")));
    EXPECT_NEAR(promptSeconds(), 60.0, 0.15);

    // "Next" during the prompt clears PromptShown; the waiting stretch's
    // clip then shows.
    ResetCurrentStretch(ctx);
    // The first showing left LastStanding true; without this reset the second would have no prompt
    // to cut short.
    ResetStandingState(ctx);
    waits.clear();
    fakeClips.commands.clear();
    duringWait = [&] {
        // The twentieth wait is already in the list when this runs, so the prompt ends after 20 *
        // 0.1 = 2.0 seconds.
        if (waits.size() == 20)
            state.PromptShown = false;
    };
    const QString clip = clipFile(QStringLiteral("cut.Avi"));
    ShowStretch(ctx, 1, clip);
    EXPECT_NEAR(promptSeconds(), 2.0, 0.01);
    EXPECT_EQ(state.CurrentStretch, 1);
    EXPECT_TRUE(fakeClips.commands.contains("open " + clip));
    EXPECT_TRUE(fakeClips.commands.last().startsWith(QLatin1String("play repeat")));
    EXPECT_FALSE(window.picAni()->isHidden());
}

TEST_F(AnimationTest, ABreakEndingDuringThePromptShowsNoClip)
{
    addStretch(1, true);
    duringWait = [&] {
        // At the tenth wait one second has passed, well before the five seconds of SetUp are over,
        // so the end of the session is what ends the prompt.
        if (waits.size() == 10)
            window.inSession = false;
    };
    ShowStretch(ctx, 1, clipFile(QStringLiteral("late.Avi")));
    EXPECT_NEAR(promptSeconds(), 1.0, 0.01);
    // The session has to be looked at again after the prompt, since it can end while the prompt
    // waits; otherwise a clip would open in a finished break.
    EXPECT_TRUE(fakeClips.commands.filter(QStringLiteral("open")).isEmpty());
    EXPECT_EQ(window.title(), QStringLiteral("Stretch 1")) << "named with its prompt, before the break ended";
    EXPECT_FALSE(state.PromptShown);
}

TEST_F(AnimationTest, APromptAcrossMidnightEndsRightAfterIt)
{
    addStretch(1, true);
    // Two seconds before midnight, 20 waits reach the new day, where a time counted from midnight
    // starts again at 0. A plain difference from the start time would turn negative there.
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 58)));
    ShowStretch(ctx, 1, clipFile(QStringLiteral("night.Avi")));
    EXPECT_GE(promptSeconds(), 2.0);
    EXPECT_LE(promptSeconds(), 2.3) << "not five seconds, nor a day";
}

TEST_F(AnimationTest, ThePromptLetsTheWindowsEventsRun)
{
    addStretch(1, true);
    settings.StandingSeconds = 60;
    // A copy, so that ctx keeps its callback. Without the callback nothing records waits or
    // advances the clock, and the end of the prompt is left to the timers below.
    AnimationContext live = ctx;
    live.letEventsRun = nullptr; // the window's own event processing
    bool promptSeenByEvent = false;
    // This timer can fire only if the prompt runs the event loop, so its having seen the label
    // visible proves that events are handled while the prompt waits.
    QTimer::singleShot(50, [&] {
        promptSeenByEvent = window.standing()->isVisible();
        state.PromptShown = false; // as the Next button does
    });
    QTimer::singleShot(20000, [&] { window.inSession = false; }); // a safety net only
    ShowStretch(live, 1, clipFile(QStringLiteral("events.Avi")));
    EXPECT_TRUE(promptSeenByEvent);
    EXPECT_TRUE(window.inSession) << "ended by the event, not by the safety net";
    EXPECT_FALSE(fakeClips.commands.filter(QStringLiteral("open")).isEmpty());
}

TEST_F(AnimationTest, TheSameStretchAgainOnlyRestartsItsTime)
{
    // The voice file and both settings are those under which a voice does play; otherwise the
    // empty request list below would say nothing about a replay.
    addStretch(1, false, true);
    settings.VoiceInstruction = true;
    settings.Sound = 1;
    ShowStretch(ctx, 1, clipFile(QStringLiteral("first.Avi")));
    fakeClips.commands.clear();
    soundDevice.requests.clear();
    clock.advanceSeconds(7);
    const QString again = clipFile(QStringLiteral("again.Avi"));
    ShowStretch(ctx, 1, again);
    // PlatformTimer is read after the seven seconds, so the start time must have moved on with the
    // clock although the clip was left alone.
    EXPECT_DOUBLE_EQ(state.StretchStartTime, PlatformTimer(clock));
    EXPECT_TRUE(fakeClips.commands.isEmpty());
    EXPECT_TRUE(soundDevice.requests.isEmpty()) << "the voice is not replayed";
    EXPECT_TRUE(QFile::exists(again)) << "a clip not shown stays";
    // The name still belongs to the clip on show; taking the new one would leave the first file
    // undeleted when the next clip follows.
    EXPECT_EQ(state.PreviousClipFile, folder.filePath(QStringLiteral("first.Avi")));
}

TEST_F(AnimationTest, AClipFileThatVanishedLeavesTheScreenUnchanged)
{
    addStretch(1, false);
    addStretch(2, false);
    ShowStretch(ctx, 1, clipFile(QStringLiteral("one.Avi")));
    fakeClips.commands.clear();
    ShowStretch(ctx, 2, folder.filePath(QStringLiteral("gone.Avi")));
    // Here the file does exist, so it is the index that stops the call: 0 stands for no stretch,
    // the value ResetCurrentStretch leaves in CurrentStretch.
    ShowStretch(ctx, 0, folder.filePath(QStringLiteral("one.Avi")));
    EXPECT_TRUE(fakeClips.commands.isEmpty());
    EXPECT_EQ(state.CurrentStretch, 1);
    EXPECT_EQ(window.title(), QStringLiteral("Stretch 1"));
}

TEST_F(AnimationTest, EachShownClipDeletesTheOneBefore)
{
    addStretch(1, false);
    addStretch(2, false);
    const QString first = clipFile(QStringLiteral("KLV1.Avi"));
    const QString second = clipFile(QStringLiteral("KLV2.Avi"));
    ShowStretch(ctx, 1, first);
    EXPECT_TRUE(QFile::exists(first));
    ResetCurrentStretch(ctx);
    ShowStretch(ctx, 2, second);
    // The old file goes only once another clip takes its place, so no more than the clip shown
    // last stays on disk here.
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(state.PreviousClipFile, second);

    // A previous clip already gone is passed over quietly.
    QFile::remove(second);
    const QString third = clipFile(QStringLiteral("KLV3.Avi"));
    ResetCurrentStretch(ctx);
    ShowStretch(ctx, 1, third);
    EXPECT_EQ(state.PreviousClipFile, third);
}

TEST_F(AnimationTest, VoiceInstructionsFollowTheSoundSettings)
{
    struct Case
    {
        bool voiceOn;
        int soundMode;
        bool voiceExists;
        bool expectVoice;
        bool expectStop;
        const char* why;
    };
    // A voice needs three things together: the voice setting on, a sound mode other than 2 and an
    // existing file. The fifth row is the one case where a playing song is stopped without a voice
    // to replace it; the last row shows that mode 2 is decided before the file is looked for.
    const Case cases[] = {
        {true, 1, true, true, false, "voice on, chimes between stretches"},
        {true, 0, true, true, false, "voice on, no other sounds"},
        {true, 2, true, false, false, "music during stretches: never a voice"},
        {false, 1, true, false, false, "voice off"},
        {true, 1, false, false, true, "no voice file: what plays stops"},
        {true, 2, false, false, false, "music on and no voice file: the music goes on"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case has its own stretch, so a voice file written for an earlier row cannot turn up
        // in the two rows that need it missing.
        const int index = ++n;
        addStretch(index, false, c.voiceExists);
        settings.VoiceInstruction = c.voiceOn;
        settings.Sound = static_cast<int16_t>(c.soundMode);
        const QString song = clipFile(QStringLiteral("song%1.mp3").arg(index));
        sound.state.SoundPlaying = true;
        // The device name is kept with its quotation marks, which is why the close request
        // expected below has the path in quotes.
        sound.state.OpenMediaDevice = QLatin1Char('"') + song + QLatin1Char('"');
        soundDevice.requests.clear();

        ResetCurrentStretch(ctx);
        ShowStretch(ctx, index, clipFile(QStringLiteral("v%1.Avi").arg(index)));

        const QString voice = VoiceFileFor(stretches[static_cast<size_t>(index)]);
        if (c.expectVoice) {
            // Only the last request is compared, as the song playing before may have to be dealt
            // with first.
            EXPECT_EQ(soundDevice.requests.last(), QStringLiteral("PlaySoundA(\"%1\", 1)").arg(voice));
            EXPECT_EQ(state.VoiceFile, voice);
        } else {
            // This also shows that the voice of an earlier row is gone: closing that clip in
            // ResetCurrentStretch cleared it.
            EXPECT_TRUE(state.VoiceFile.isEmpty());
        }
        if (c.expectStop) {
            EXPECT_EQ(soundDevice.requests, QStringList({QStringLiteral("mci close \"%1\"").arg(song)}));
            EXPECT_FALSE(sound.state.SoundPlaying);
        }
        if (!c.expectVoice && !c.expectStop) {
            // An untouched device alone is not enough: SoundPlaying must stay true too, or later
            // calls would take the song for ended.
            EXPECT_TRUE(soundDevice.requests.isEmpty());
            EXPECT_TRUE(sound.state.SoundPlaying);
        }
    }
}

TEST_F(AnimationTest, PlayAnimationReopensAStoppedClip)
{
    addStretch(1, false, true);
    settings.VoiceInstruction = true;
    settings.Sound = 1;
    const QString clip = clipFile(QStringLiteral("held.Avi"));
    ShowStretch(ctx, 1, clip);
    fakeClips.commands.clear();
    // Showing the clip has already cleared the hold, so the count after PlayAnimation is compared
    // with this one rather than with zero.
    const int holdsBefore = window.clearHolds;

    StopAnimation(ctx);
    EXPECT_EQ(fakeClips.commands, QStringList({"stop 1", "close 1"}));
    EXPECT_TRUE(state.AniClosed);
    EXPECT_TRUE(window.picAni()->isHidden());
    EXPECT_TRUE(state.VoiceFile.isEmpty()) << "closing the clip forgets the voice";

    fakeClips.commands.clear();
    soundDevice.requests.clear();
    PlayAnimation(ctx);
    // The path comes from the state, which outlasts the stop, but the device id does not: the
    // reopened clip is device 2, and the commands after the open must use the new id.
    EXPECT_EQ(fakeClips.commands, QStringList({"open " + clip, "window 2", "put 2", "play repeat 2"}));
    EXPECT_EQ(state.AniDeviceId, 2);
    EXPECT_FALSE(state.AniClosed);
    EXPECT_FALSE(window.picAni()->isHidden());
    EXPECT_EQ(window.clearHolds, holdsBefore + 2);
    EXPECT_TRUE(soundDevice.requests.isEmpty()) << "the voice was forgotten when the clip closed";
}

TEST_F(AnimationTest, PlayAnimationWhileThePromptWaitsDoesNothing)
{
    // The state is set by hand: a device id is present and the area is hidden, so PromptShown is
    // what must keep PlayAnimation from showing the area or sending commands over the prompt.
    state.PromptShown = true;
    state.AniDeviceId = 3;
    window.picAni()->hide();
    PlayAnimation(ctx);
    EXPECT_TRUE(fakeClips.commands.isEmpty());
    EXPECT_TRUE(window.picAni()->isHidden());
    EXPECT_EQ(window.clearHolds, 0);
}

TEST_F(AnimationTest, PauseResumePositionAndStopGoToTheOpenClip)
{
    // Before any clip nothing is sent and the position is 0.
    PauseAnimation(ctx);
    ResumeAnimation(ctx);
    StopAnimation(ctx);
    EXPECT_EQ(fakeClips.commands, QStringList());
    EXPECT_EQ(AnimationPosition(ctx), 0);

    addStretch(1, false);
    ShowStretch(ctx, 1, clipFile(QStringLiteral("p.Avi")));
    fakeClips.commands.clear();
    // The recording device answers for device 1 with this number. Asking for a position leaves no
    // entry in commands, so the list below holds just the pause and the play.
    fakeClips.positions[1] = 41;
    PauseAnimation(ctx);
    EXPECT_EQ(AnimationPosition(ctx), 41);
    ResumeAnimation(ctx);
    EXPECT_EQ(fakeClips.commands, QStringList({"pause 1", "play repeat 1"}));
    CloseAnimation(ctx);
    EXPECT_EQ(AnimationPosition(ctx), 0) << "a closed clip gives no answer";
    EXPECT_TRUE(state.AniClosed);
    EXPECT_EQ(state.AniDeviceId, 1) << "the id of the clip opened last stays";
}

TEST_F(AnimationTest, ResetsClearTheStretchAndThePosture)
{
    addStretch(1, true);
    // Switches the prompt off, as this test is about what the resets clear.
    settings.StandingSeconds = 0;
    ShowStretch(ctx, 1, clipFile(QStringLiteral("r.Avi")));
    ResetCurrentStretch(ctx);
    EXPECT_EQ(state.CurrentStretch, 0);
    EXPECT_TRUE(state.AniClosed);
    EXPECT_TRUE(window.picAni()->isHidden());
    // The posture outlives the stretch within a break, so the next stretch is prompted for only
    // when the posture changes; ResetStandingState clears it for a new break.
    EXPECT_TRUE(state.LastStanding);
    ResetStandingState(ctx);
    EXPECT_FALSE(state.LastStanding);
}

TEST_F(AnimationTest, TheSelectPromptDisablesBothButtons)
{
    ShowSelectPrompt(ctx);
    // The three line breaks come ahead of the translated text, as in the stand and sit prompts.
    EXPECT_EQ(window.standing()->text(), QStringLiteral("\r\n\r\n\r\n<ToSelectStretches>"));
    EXPECT_TRUE(window.standing()->isVisible());
    EXPECT_TRUE(window.picAni()->isHidden());
    EXPECT_FALSE(window.prevEnabled());
    EXPECT_FALSE(window.nextEnabled());
}

TEST_F(AnimationTest, AStretchShownAfterTheSelectPromptTakesItsPlace)
{
    ShowSelectPrompt(ctx);
    addStretch(1, false);
    ShowStretch(ctx, 1, clipFile(QStringLiteral("KLV1.Avi")));
    EXPECT_FALSE(window.standing()->isVisible()) << "no notice over the clip";
    EXPECT_FALSE(window.picAni()->isHidden());
}

TEST(VoiceFile, IsTheDataFileWithTheExtensionWav)
{
    StretchRecord stretch;
    // The blanks at the end have to go before the extension is exchanged, or they would end up
    // inside or after the new name.
    stretch.Path = QStringLiteral("/opt/kelvara/KELVRA05.dat   ");
    EXPECT_EQ(VoiceFileFor(stretch), QStringLiteral("/opt/kelvara/KELVRA05.wav"));
}

// With the real clip player.
class AnimationWithClips : public AnimationTest
{
protected:
    // Declared ahead of live, which is built from it. Members of a derived class are destroyed
    // before those of its base, so the player goes while the window still exists.
    ClipDeviceFfmpeg clips;
    AnimationContext live = context(clips);

    QString numberedClip(const QString& name)
    {
        // A low -q:v value means fine JPEG quality and yuvj420p uses the full range of brightness,
        // so the number drawn in a frame can still be read after encoding.
        return MakeNumberedClip(folder.filePath(name),
                                {QStringLiteral("-c:v"), QStringLiteral("mjpeg"), QStringLiteral("-q:v"),
                                 QStringLiteral("2"), QStringLiteral("-pix_fmt"),
                                 QStringLiteral("yuvj420p")});
    }
    // Searches below picAni, so the result is null once the clip is closed or when it could not be
    // opened.
    ClipWidget* shownClip() { return window.picAni()->findChild<ClipWidget*>(); }
};

TEST_F(AnimationWithClips, TheClipLoopsInPicAniAndHoldsAtAPause)
{
    addStretch(1, false);
    ShowStretch(live, 1, numberedClip(QStringLiteral("KLVa.Avi")));
    ClipWidget* clip = shownClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isVisible());
    QTest::qWait(350);
    const int32_t playing = AnimationPosition(live);
    EXPECT_GT(playing, 0);

    PauseAnimation(live);
    const int32_t held = AnimationPosition(live);
    QTest::qWait(300);
    EXPECT_EQ(AnimationPosition(live), held);
    // Compares the picture itself with the reported position, since a held number could still hide
    // a picture that moved on.
    EXPECT_EQ(NumberShown(clip->grab().toImage()), held);

    ResumeAnimation(live);
    QTest::qWait(300);
    // Not equal rather than greater, because the clip repeats and may have passed its end to a
    // smaller number.
    EXPECT_NE(AnimationPosition(live), held);

    CloseAnimation(live);
    EXPECT_EQ(shownClip(), nullptr);
    EXPECT_EQ(AnimationPosition(live), 0);
}

TEST_F(AnimationWithClips, AClipThatCannotBeOpenedLeavesPicAniEmptyAndTheBreakGoesOn)
{
    addStretch(1, false);
    addStretch(2, false);
    const QString good = numberedClip(QStringLiteral("KLVg.Avi"));
    ShowStretch(live, 1, good);
    ASSERT_NE(shownClip(), nullptr);
    // A failed open yields no new id, so the state is expected to keep this one although its clip
    // is closed.
    const int16_t firstId = state.AniDeviceId;

    ResetCurrentStretch(live);
    const QString broken = clipFile(QStringLiteral("KLVb.Avi")); // holds no clip
    ShowStretch(live, 2, broken);
    EXPECT_EQ(window.title(), QStringLiteral("Stretch 2"));
    EXPECT_EQ(window.info(), QStringLiteral("Do this 2"));
    EXPECT_EQ(shownClip(), nullptr);
    // The area is shown although it stays empty, and the title and instructions are set as usual,
    // so the user can still follow the stretch.
    EXPECT_FALSE(window.picAni()->isHidden());
    EXPECT_EQ(AnimationPosition(live), 0);
    EXPECT_EQ(state.AniDeviceId, firstId);
    EXPECT_EQ(state.CurrentStretch, 2);
    // The file of the clip before is deleted even though its successor never played.
    EXPECT_FALSE(QFile::exists(good));
    EXPECT_TRUE(window.inSession);
}

} // namespace
