/*
 * Plays sounds through SdlSoundDevice with SDL's disk driver and examines the samples that reach
 * the file. SdlOutput tests the device directly, and SdlOperations puts a recorder in front of it,
 * so that the sound operations can be judged both by their requests and by what was heard. Square
 * waves of a known level let a test count frames exactly and tell one sound from another. A test
 * plays, waits in real time, and calls heard() last, since that destroys the device to close the
 * file. NoSoundOutput covers a machine where SDL's audio fails to start.
 */
#include "Clock.h"
#include "MediaLength.h"
#include "RecordingSoundDevice.h"
#include "SdlSoundDevice.h"
#include "SoundFixtures.h"
#include "SoundPlayback.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Blocks the thread without running Qt's events; the tests of the idle release use QTest::qWait
// instead.
void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Frames per second in the file. Expected counts are seconds times this rate, so 0.3 s is 13230
// frames.
constexpr int kRate = 44100;

// The real output with SDL's disk driver: what would be heard is written to
// a file, read back once the device is gone.
class SdlOutput : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString heardFile;
    // Held by pointer so that a test can destroy the device before reading the file, or replace it
    // by one with another idle time.
    std::unique_ptr<SdlSoundDevice> output;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        heardFile = folder.filePath(QStringLiteral("heard.raw"));
        // SDL reads these variables when its audio starts, so they must be set before the device
        // is first used.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", heardFile.toUtf8());
        output = std::make_unique<SdlSoundDevice>();
    }

    void TearDown() override
    {
        // The device goes first, while the disk settings still hold. After that the dummy driver
        // is chosen again, so that later tests in this process do not reach real hardware.
        output.reset();
        qputenv("SDL_AUDIODRIVER", "dummy");
        qunsetenv("SDL_DISKAUDIOFILE");
    }

    // Ends the output (which closes the file) and reads what was heard.
    Heard heard()
    {
        // The output is null from here on, so a test must not use it, or a recorder that passes
        // calls to it, after heard(). The second reset in TearDown does nothing.
        output.reset();
        return Heard::fromFile(heardFile);
    }

    // Running into the timeout is not reported here; it shows in the caller's own checks. A
    // looping sound would use up the whole time.
    void waitUntilSilent(int timeoutMs = 10000)
    {
        QElapsedTimer waited;
        waited.start();
        while (output->isHearing() && waited.elapsed() < timeoutMs)
            sleepMs(10);
        sleepMs(150); // the last buffer reaches the file
    }

    QString square(const QString& name, double seconds, int16_t level)
    {
        const QString path = folder.filePath(name);
        // EXPECT is used because gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_TRUE(WriteSquareWav(path, seconds, level));
        return path;
    }

    // A sine song made by ffmpeg with the given audio encoder.
    QString song(const QString& name, const QString& encoder, double seconds)
    {
        const QString path = folder.filePath(name);
        // The lavfi input generates the tone, so no sample file is needed. ffmpeg picks the
        // container from the extension of the path, while the encoder is named outright.
        const bool made =
            RunFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("sine=frequency=441:sample_rate=44100:duration=%1").arg(seconds),
                       QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"), encoder, path});
        EXPECT_TRUE(made) << "ffmpeg could not make " << name.toStdString();
        return path;
    }
};

TEST_F(SdlOutput, TheDiskOutputCountsAsADeviceAtFullVolume)
{
    EXPECT_EQ(output->waveOutGetNumDevs(), 1);
    uint32_t word = 0;
    ASSERT_TRUE(output->waveOutGetVolume(word));
    // The low 16 bits hold the left level and the high 16 bits the right, so all ones is full
    // volume on both.
    EXPECT_EQ(word, 0xFFFFFFFFu);
}

TEST_F(SdlOutput, AWaveIsHeardWholeAndOnce)
{
    ASSERT_TRUE(output->PlaySoundA(square(QStringLiteral("a.wav"), 0.5, 5000), SND_ASYNC));
    waitUntilSilent();
    const Heard h = heard();
    // Half a second is 22050 frames. An exact count shows that nothing was lost at the start or
    // end and that nothing was played twice. countLevel looks at the left channel, so the right
    // one is counted by hand below.
    EXPECT_EQ(h.countLevel(5000), size_t(kRate / 2));
    EXPECT_EQ(std::count_if(h.right.begin(), h.right.end(), [](int16_t s) { return std::abs(s) == 5000; }),
              kRate / 2);
}

TEST_F(SdlOutput, ALoopingWaveRepeatsUntilEnded)
{
    ASSERT_TRUE(output->PlaySoundA(square(QStringLiteral("loop.wav"), 0.2, 3000), SND_ASYNC | SND_LOOP));
    sleepMs(1000);
    EXPECT_TRUE(output->isHearing());
    // An empty name ends the waveform sound; SND_NODEFAULT keeps the default sound from taking its
    // place.
    output->PlaySoundA(QString(), SND_NODEFAULT);
    EXPECT_FALSE(output->isHearing());
    sleepMs(300);
    const Heard h = heard();
    // 2 * 44100 / 5 is 17640 frames, or 0.4 s. The loop had a second to play, so the bound leaves
    // room for a slow start.
    EXPECT_GT(h.countLevel(3000), size_t(2 * kRate / 5)) << "more than two passes of 0.2 s";
    // At least 0.1 s of silence out of the 0.3 s waited, which shows that the stream went on after
    // the loop ended.
    EXPECT_GT(h.trailingSilence(), size_t(kRate / 10));
}

TEST_F(SdlOutput, ANewSoundReplacesTheOne)
{
    // The two sounds have different levels, 4000 and 9000, so that their frames can be told apart
    // in one recording.
    ASSERT_TRUE(output->PlaySoundA(square(QStringLiteral("long.wav"), 2.0, 4000), SND_ASYNC));
    sleepMs(300);
    ASSERT_TRUE(output->PlaySoundA(square(QStringLiteral("short.wav"), 0.3, 9000), SND_ASYNC));
    waitUntilSilent();
    const Heard h = heard();
    EXPECT_GT(h.countLevel(4000), 0u);
    // The whole 2 s would be 88200 frames.
    EXPECT_LT(h.countLevel(4000), size_t(2 * kRate)) << "the first sound was cut short";
    EXPECT_EQ(h.countLevel(9000), size_t(kRate * 3 / 10));
    EXPECT_LT(h.lastAt(4000), h.firstAt(9000)) << "nothing of the first sound after the second began";
}

TEST_F(SdlOutput, ASynchronousRequestOnlyEndsTheSound)
{
    // The odd level 1234 occurs in no other sound of this test, so a single frame of it would show
    // that the file was played.
    const QString off = square(QStringLiteral("off.wav"), 0.5, 1234);
    ASSERT_TRUE(output->PlaySoundA(square(QStringLiteral("voice.wav"), 3.0, 4321), SND_ASYNC));
    sleepMs(300);
    // SND_SYNC has the value 0, so no asynchronous flag is set; the device takes such a request as
    // a stop.
    output->PlaySoundA(off, SND_SYNC);
    EXPECT_FALSE(output->isHearing());
    sleepMs(200);
    const Heard h = heard();
    // The bound is 2 s of a 3 s sound that was stopped after about 0.3 s, which is generous but
    // still rules out a full playback.
    EXPECT_LT(h.countLevel(4321), size_t(2 * kRate));
    EXPECT_EQ(h.countLevel(1234), 0u) << "the file itself is not played";
}

TEST_F(SdlOutput, TheVolumeWordScalesEachChannel)
{
    ASSERT_TRUE(output->waveOutSetVolume(0xFFFF4000u)); // left a quarter, right full
    ASSERT_TRUE(output->PlaySoundA(square(QStringLiteral("v.wav"), 0.3, 8000), SND_ASYNC));
    waitUntilSilent();
    uint32_t word = 0;
    ASSERT_TRUE(output->waveOutGetVolume(word));
    EXPECT_EQ(word, 0xFFFF4000u);
    const Heard h = heard();
    // The left half of the word is 0x4000, a quarter of full scale, so 8000 becomes 2000. The
    // right half is 0xFFFF and leaves 8000 as it was.
    EXPECT_EQ(h.countLevel(2000), size_t(kRate * 3 / 10));
    EXPECT_EQ(std::count_if(h.right.begin(), h.right.end(), [](int16_t s) { return std::abs(s) == 8000; }),
              kRate * 3 / 10);
}

TEST_F(SdlOutput, AMediaDevicePlaysAtItsOwnVolumeAndTellsItsState)
{
    const QString path = square(QStringLiteral("m.wav"), 0.4, 8000);
    // The quoted path is itself the device's name in the commands that follow, as no alias is
    // given.
    const QString name = QLatin1Char('"') + path + QLatin1Char('"');
    EXPECT_EQ(output->mciSendStringA(QStringLiteral("open ") + name), MediaOk);
    // A name can be open once at a time, so the same open is refused until the close.
    EXPECT_EQ(output->mciSendStringA(QStringLiteral("open ") + name), MediaAliasInUse);
    // Media volumes run from 0 to 1000, so 500 halves the level; the count of 4000 at the end
    // relies on it.
    EXPECT_EQ(output->mciSendStringA(QStringLiteral("setaudio ") + name + QStringLiteral(" volume to 500")),
              MediaOk);
    QString reply;
    EXPECT_EQ(output->mciSendStringA(QStringLiteral("status ") + name + QStringLiteral(" mode"), &reply),
              MediaOk);
    EXPECT_EQ(reply, QStringLiteral("stopped"));
    EXPECT_EQ(output->mciSendStringA(QStringLiteral("play ") + name), MediaOk);
    output->mciSendStringA(QStringLiteral("status ") + name + QStringLiteral(" mode"), &reply);
    EXPECT_EQ(reply, QStringLiteral("playing"));
    waitUntilSilent();
    EXPECT_EQ(output->mciSendStringA(QStringLiteral("close ") + name), MediaOk);
    EXPECT_EQ(output->mciSendStringA(QStringLiteral("close ") + name), MediaUnknownDevice);
    // The name was closed above, so even a verb that does not exist is answered with the unknown
    // device.
    EXPECT_EQ(output->mciSendStringA(QStringLiteral("dance ") + name), MediaUnknownDevice);
    EXPECT_EQ(output->mciSendStringA(QStringLiteral("open \"/no/such/file.mp3\"")), MediaFileNotFound);
    const Heard h = heard();
    EXPECT_EQ(h.countLevel(4000), size_t(kRate * 4 / 10));
}

TEST_F(SdlOutput, TheStreamIsReleasedWhenIdleAndKeptWhilePlaying)
{
    // The argument is the idle time in seconds, kept short so that the release can be awaited.
    // SetUp's device, which has not been used yet, is destroyed by this assignment.
    output = std::make_unique<SdlSoundDevice>(1);
    EXPECT_EQ(output->waveOutGetNumDevs(), 1);
    EXPECT_FALSE(output->isOutputOpen()) << "counting the devices opens no stream";
    ASSERT_TRUE(output->PlaySoundA(square(QStringLiteral("short.wav"), 0.2, 1500), SND_ASYNC));
    EXPECT_TRUE(output->isOutputOpen());
    QElapsedTimer waited;
    waited.start();
    // QTest::qWait runs Qt's events while it waits. A timer on this thread could not fire during
    // sleepMs. The 8 s limit keeps a stream that is never released from hanging the test.
    while (output->isOutputOpen() && waited.elapsed() < 8000)
        QTest::qWait(50);
    EXPECT_FALSE(output->isOutputOpen()) << "released about a second after the sound ended";

    ASSERT_TRUE(output->PlaySoundA(square(QStringLiteral("loop.wav"), 0.2, 1500), SND_ASYNC | SND_LOOP));
    // More than twice the idle time, with a wave of 0.2 s, so the joins between passes must not
    // count as idle.
    QTest::qWait(2500);
    EXPECT_TRUE(output->isOutputOpen());
    EXPECT_TRUE(output->isHearing());
}

TEST_F(SdlOutput, IdleAudioIsQuitWholeAndStartsAgainForTheNextSound)
{
    output = std::make_unique<SdlSoundDevice>(1);
    ASSERT_TRUE(output->PlaySoundA(square(QStringLiteral("first.wav"), 0.2, 1100), SND_ASYNC));
    EXPECT_TRUE(output->isAudioStarted());
    QElapsedTimer waited;
    waited.start();
    while (output->isAudioStarted() && waited.elapsed() < 8000)
        QTest::qWait(50);
    EXPECT_FALSE(output->isOutputOpen());
    EXPECT_FALSE(output->isAudioStarted());
    // Asks SDL itself, so the check does not depend on what the device believes about its own
    // state.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no audio subsystem, so no audio thread, while idle";

    ASSERT_TRUE(output->PlaySoundA(square(QStringLiteral("second.wav"), 0.3, 2200), SND_ASYNC));
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    waitUntilSilent();
    // 13230 frames, all of them: starting the audio again must not swallow the beginning of the
    // sound.
    EXPECT_EQ(heard().countLevel(2200), size_t(kRate * 3 / 10))
        << "the sound after the release is heard whole";
}

TEST_F(SdlOutput, AQueryAloneDoesNotKeepTheAudioRunning)
{
    output = std::make_unique<SdlSoundDevice>(1);
    // Counting the devices starts the audio although nothing is played, so the idle release has to
    // work without a sound having ended.
    EXPECT_EQ(output->waveOutGetNumDevs(), 1);
    EXPECT_TRUE(output->isAudioStarted());
    QElapsedTimer waited;
    waited.start();
    while (output->isAudioStarted() && waited.elapsed() < 8000)
        QTest::qWait(50);
    EXPECT_FALSE(output->isAudioStarted());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// The sound operations on the real output, seen through a recorder.
class SdlOperations : public SdlOutput
{
protected:
    Settings settings;
    SystemClock clock;
    std::unique_ptr<RecordingSoundDevice> recorder;
    std::unique_ptr<SoundContext> sound;

    void SetUp() override
    {
        // The base has to run first, because the recorder takes the pointer to the device that it
        // creates.
        SdlOutput::SetUp();
        // The recorder holds a plain pointer and passes the calls on; SdlOutput keeps the
        // ownership.
        recorder = std::make_unique<RecordingSoundDevice>(output.get());
        // The context is filled with braces, member by member, so it is created with new instead
        // of make_unique, which would use parentheses.
        sound = std::unique_ptr<SoundContext>(
            new SoundContext{settings, *recorder, clock, folder.path(), {}, {}, {}});
    }
};

TEST_F(SdlOperations, AnEmptyNameStopsASong)
{
    PlaySoundFile(*sound, song(QStringLiteral("song.wma"), QStringLiteral("wmav2"), 3.0), false);
    sleepMs(400);
    EXPECT_TRUE(output->isHearing());
    PlaySoundFile(*sound, QString(), false);
    EXPECT_FALSE(output->isHearing());
    EXPECT_FALSE(sound->state.SoundPlaying);
    EXPECT_TRUE(sound->state.OpenMediaDevice.isEmpty());
    sleepMs(400);
    const Heard h = heard();
    // A lossy codec does not keep exact levels, so samples above 100 count as sound here, unlike
    // the exact counts for square waves.
    const auto loud =
        std::count_if(h.left.begin(), h.left.end(), [](int16_t s) { return std::abs(s) > 100; });
    EXPECT_GT(loud, 0);
    // 66150 frames, or 1.5 s, against the roughly 0.4 s that were played.
    EXPECT_LT(loud, 3 * kRate / 2) << "far less than the 3 s song";
    EXPECT_GT(h.trailingSilence(), size_t(kRate / 4));
}

TEST_F(SdlOperations, AMissingMp3DoesNotStopWhatPlays)
{
    PlaySoundFile(*sound, square(QStringLiteral("loop.wav"), 0.2, 6000), true);
    sleepMs(200);
    // Drops the requests of the looping wave, so that the list shows what the missing file alone
    // caused.
    recorder->requests.clear();
    PlaySoundFile(*sound, folder.filePath(QStringLiteral("missing.mp3")), false);
    EXPECT_TRUE(recorder->requests.isEmpty());
    sleepMs(400);
    EXPECT_TRUE(output->isHearing());
    const Heard h = heard();
    // The level must still occur in the last 8820 frames, the final 0.2 s of the recording.
    EXPECT_GT(h.lastAt(6000), static_cast<long>(h.left.size()) - kRate / 5) << "still heard at the end";
}

// Levels of 50 ms windows: the fade is heard as a descent through several
// intermediate levels, never rising again, ending in silence.
void expectHeardFade(const Heard& h)
{
    const std::vector<double> levels = h.levels();
    // A failed ASSERT leaves this helper but not the calling test, so the callers invoke it as
    // their last step.
    ASSERT_FALSE(levels.empty());
    const double full = *std::max_element(levels.begin(), levels.end());
    ASSERT_GT(full, 100.0);
    const auto peak = std::max_element(levels.begin(), levels.end());
    // The search starts at the loudest window, so the quiet windows before the sound began are not
    // taken for the fade.
    const auto halfway = std::find_if(peak, levels.end(), [&](double l) { return l < 0.5 * full; });
    ASSERT_NE(halfway, levels.end());
    // Windows between 10 and 85 percent of the peak are the steps on the way down. A sudden cut
    // would leave hardly one of them.
    const auto between = std::count_if(levels.begin(), levels.end(),
                                       [&](double l) { return l > 0.1 * full && l < 0.85 * full; });
    EXPECT_GE(between, 8) << "heard in steps, not cut off";
    // Once below half, no window may pass 60 percent. The gap between the two limits allows for
    // small ripples from the codec and from windows that straddle a step.
    for (auto it = halfway; it != levels.end(); ++it)
        EXPECT_LT(*it, 0.6 * full) << "louder again at window " << (it - levels.begin());
    EXPECT_GT(h.trailingSilence(), size_t(kRate / 5));
}

TEST_F(SdlOperations, FadingASongSendsTheMediaVolumesAndGetsQuieter)
{
    const QString path = song(QStringLiteral("fade.wma"), QStringLiteral("wmav2"), 5.0);
    PlaySoundFile(*sound, path, false);
    sleepMs(300);
    // Cleared after the start, so that the comparison below begins with the first volume of the
    // fade.
    recorder->requests.clear();
    QElapsedTimer took;
    took.start();
    FadeOutSound(*sound);
    // Eleven volume requests with a wait of 150 ms after each make 1650 ms.
    EXPECT_GE(took.elapsed(), 1650);
    QStringList expected;
    for (int volume : {900, 800, 700, 600, 500, 400, 300, 200, 100, 0, 0})
        expected << QStringLiteral("mci setaudio \"%1\" volume to %2").arg(path).arg(volume);
    expected << QStringLiteral("mci close \"%1\"").arg(path);
    EXPECT_EQ(recorder->requests, expected);
    EXPECT_FALSE(output->isHearing());
    sleepMs(300);
    expectHeardFade(heard());
}

TEST_F(SdlOperations, FadingAWaveGetsQuieterAndLeavesTheVolumeAsItWas)
{
    // A loop of 0.25 s, because the wave has to outlast a fade of more than a second and a half.
    PlaySoundFile(*sound, square(QStringLiteral("w.wav"), 0.25, 16000), true);
    sleepMs(300);
    FadeOutSound(*sound);
    uint32_t word = 0;
    ASSERT_TRUE(output->waveOutGetVolume(word));
    // A waveform fade works through the device's own volume, which must be back at full or later
    // sounds would stay quiet.
    EXPECT_EQ(word, 0xFFFFFFFFu);
    EXPECT_FALSE(output->isHearing());
    sleepMs(300);
    expectHeardFade(heard());
}

TEST_F(SdlOperations, AsteriskSoundsTheDesktopAlertWhenTheThemeHasOne)
{
    QTemporaryDir data;
    const QString theme = data.filePath(QStringLiteral("sounds/freedesktop/stereo"));
    ASSERT_TRUE(QDir().mkpath(theme));
    // The decoders go by the content, so a WAV serves as the theme's file.
    ASSERT_TRUE(WriteSquareWav(theme + QStringLiteral("/dialog-information.oga"), 0.3, 7000));
    // The variables belong to the whole process, so the old values are kept and put back for the
    // tests that follow.
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_DIRS", data.path().toUtf8());
    // Points at a folder that does not exist, so that a sound theme in the user's home cannot be
    // found instead.
    qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("nothing")).toUtf8());
    PlaySoundFile(*sound, QStringLiteral("Asterisk"), false);
    waitUntilSilent();
    qputenv("XDG_DATA_DIRS", oldDirs);
    qputenv("XDG_DATA_HOME", oldHome);
    EXPECT_EQ(heard().countLevel(7000), size_t(kRate * 3 / 10));
}

TEST_F(SdlOperations, AsteriskWithoutAThemeIsSilentAndHarmless)
{
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    // With both places missing there is no alert file to find, whatever is installed on the
    // machine.
    qputenv("XDG_DATA_DIRS", folder.filePath(QStringLiteral("none")).toUtf8());
    qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("none")).toUtf8());
    PlaySoundFile(*sound, QStringLiteral("Asterisk"), false);
    qputenv("XDG_DATA_DIRS", oldDirs);
    qputenv("XDG_DATA_HOME", oldHome);
    EXPECT_FALSE(output->isHearing());
    EXPECT_TRUE(sound->state.SoundPlaying) << "the state is set as if the device had played";
    StopSound(*sound);
    // Not even silence was recorded, as the left channel holds no frames.
    EXPECT_TRUE(heard().left.empty());
}

TEST_F(SdlOperations, MediaLengthOfWaveMp3AndWmaFiles)
{
    // The space in the name matters, since the measuring command sends the path without quotes.
    const QString wave = square(QStringLiteral("spoken words.wav"), 1.5, 1000);
    EXPECT_EQ(GetMediaLength(*sound, wave), 1500);
    const int wma =
        GetMediaLength(*sound, song(QStringLiteral("bird song.wma"), QStringLiteral("wmav2"), 2.0));
    // The codec works in whole blocks and may pad the song, so 2 s is checked with a margin
    // instead of exactly.
    EXPECT_GE(wma, 1950);
    EXPECT_LE(wma, 2150);
    // ffmpeg builds differ in their MP3 encoder, so libshine is used where libmp3lame is absent.
    const QString mp3Encoder = FfmpegHasEncoder(QStringLiteral("libmp3lame")) ? QStringLiteral("libmp3lame")
                                                                              : QStringLiteral("libshine");
    const int mp3 = GetMediaLength(*sound, song(QStringLiteral("bird song.mp3"), mp3Encoder, 2.0));
    EXPECT_GE(mp3, 1950);
    EXPECT_LE(mp3, 2150);
    EXPECT_EQ(GetMediaLength(*sound, folder.filePath(QStringLiteral("missing.mp3"))), 0);
    // This file exists but cannot be decoded, so the failure comes from the open and not from the
    // test for the file.
    const QString text = folder.filePath(QStringLiteral("notes.mp3"));
    WriteFileBytes(text, "not a song at all");
    EXPECT_EQ(GetMediaLength(*sound, text), 0);
    // The device of its own is closed every time, even after a failed open.
    EXPECT_EQ(recorder->requests.last(), QStringLiteral("mci Close MediaFile"));
    EXPECT_EQ(GetMediaLength(*sound, wave), 1500) << "the alias is free again";
}

TEST_F(SdlOperations, MeasuringLeavesTheCurrentSoundPlaying)
{
    const QString playing = square(QStringLiteral("p.wav"), 0.2, 2500);
    PlaySoundFile(*sound, playing, true);
    sleepMs(100);
    // The measured file is 1 s long and the playing one 0.2 s, so a mix-up of the two devices
    // would show in the result.
    EXPECT_EQ(GetMediaLength(*sound, square(QStringLiteral("q.wav"), 1.0, 100)), 1000);
    EXPECT_TRUE(output->isHearing());
    EXPECT_TRUE(sound->state.SoundPlaying);
}

TEST_F(SdlOperations, StoppingWhileSilentLeavesTheAudioUnstarted)
{
    // Both ways of ending a waveform sound: by "off.wav" and by an empty name.
    for (const bool withOffWav : {false, true}) {
        // The first pass has no off.wav and ends the sound by an empty name; the second creates
        // the file and so takes the other way.
        if (withOffWav) {
            ASSERT_TRUE(WriteSquareWav(folder.filePath(QStringLiteral("off.wav")), 0.1, 100));
        }
        StopSound(*sound);
        EXPECT_FALSE(output->isAudioStarted()) << "off.wav there: " << withOffWav;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "off.wav there: " << withOffWav;
        EXPECT_FALSE(sound->state.SoundPlaying);
    }
    // One request from each pass reaches the device, which has nothing to end and therefore leaves
    // SDL alone.
    EXPECT_EQ(recorder->requests.size(), 2) << "the stop requests still go out";

    // A sound played after that still starts the audio and is heard.
    PlaySoundFile(*sound, square(QStringLiteral("after.wav"), 0.2, 3300), false);
    EXPECT_TRUE(output->isAudioStarted());
    waitUntilSilent();
    // 0.2 s is 8820 frames, the full length, so the stops before it cost the sound nothing.
    EXPECT_EQ(heard().countLevel(3300), size_t(kRate / 5));
}

// A machine on which SDL's audio cannot start has no output device.
class NoSoundOutput : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    // SDL fails to start its audio when the named driver does not exist, which makes any machine
    // behave like one without an output.
    void SetUp() override { qputenv("SDL_AUDIODRIVER", "kelvara-no-such-driver"); }
    void TearDown() override { qputenv("SDL_AUDIODRIVER", "dummy"); }
};

TEST_F(NoSoundOutput, EveryOperationIsSilentAndMeasuringStillWorks)
{
    SdlSoundDevice output;
    RecordingSoundDevice recorder(&output);
    Settings settings;
    SystemClock clock;
    SoundContext sound{settings, recorder, clock, folder.path(), {}, {}, {}};
    const QString wave = folder.filePath(QStringLiteral("a.wav"));
    ASSERT_TRUE(WriteSquareWav(wave, 0.3, 1000));

    EXPECT_EQ(output.waveOutGetNumDevs(), 0);
    PlaySoundFile(sound, wave, false);
    EXPECT_FALSE(sound.state.SoundPlaying);
    // Set by hand, so that a stop or fade that cleared the flag without a device would be noticed.
    sound.state.SoundPlaying = true;
    StopSound(sound);
    FadeOutSound(sound);
    EXPECT_TRUE(sound.state.SoundPlaying);
    EXPECT_TRUE(recorder.requests.isEmpty()) << recorder.requests.join(QLatin1Char('\n')).toStdString();

    uint32_t word = 0;
    EXPECT_FALSE(output.waveOutGetVolume(word));
    EXPECT_FALSE(output.PlaySoundA(wave, SND_ASYNC));
    // Opening reads the file and needs no output; the play below is what fails. That is why a
    // length can still be measured.
    EXPECT_EQ(output.mciSendStringA(QStringLiteral("open \"%1\"").arg(wave)), MediaOk);
    EXPECT_EQ(output.mciSendStringA(QStringLiteral("play \"%1\"").arg(wave)), MediaNoOutputDevice);
    EXPECT_EQ(GetMediaLength(sound, wave), 300);
}

} // namespace
