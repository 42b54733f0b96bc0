/*
 * Checks which requests the sound operations send, in what order, and what they leave in the
 * shared state, with a recording device and a clock that moves only when told to. PlaySoundFile
 * takes one of two routes, a waveform request for .wav files or an open and play of a media device
 * for the rest, and the state remembers which one a later stop or fade has to end. Tests usually
 * start a sound, clear the recorded requests and compare the list that the next operation adds.
 * The fade tests also take the clock's time at each request.
 */
#include "FakeClock.h"
#include "MediaLength.h"
#include "RecordingSoundDevice.h"
#include "SoundPlayback.h"
#include "TestFolders.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A program folder, a settings record, a recording device and a fake clock
// that the fade's waits move on by 10 ms per pause.
class SoundOperations : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    Settings settings;
    RecordingSoundDevice device;
    FakeClock clock;
    // The values are matched by position. The empty fifth one is the save callback, which these
    // operations do not need, and the sixth runs at each pause of a wait; without it the clock
    // would stand still and a wait would not end.
    SoundContext sound{settings, device, clock, folder.path(), {}, [this] { clock.advanceMs(10); }, {}};

    // One byte is enough, since the operations look at whether the file exists and the recorder
    // does not decode it. With create false the path names a file that is not there.
    QString file(const QString& name, bool create = true)
    {
        const QString path = folder.filePath(name);
        if (create)
            WriteFileBytes(path, "x");
        return path;
    }
    // Gives the path without making the file; a test that wants it present calls file() as well.
    QString offWav() { return folder.filePath(QStringLiteral("off.wav")); }
    // The quoted form serves both in the commands and as the value kept in OpenMediaDevice.
    static QString quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }
    // The request that sets both channels to level.
    static QString setBoth(int level)
    {
        // Multiplying by 0x10001 copies the level into both halves of the word: 23 is 0x17 and
        // becomes 0x00170017.
        return QStringLiteral("waveOutSetVolume(0x%1)")
            .arg(static_cast<uint32_t>(level) * 0x10001u, 8, 16, QLatin1Char('0'));
    }
};

TEST_F(SoundOperations, AWaveFilePlaysAsynchronouslyAndLoopsOnRequest)
{
    const QString chime = file(QStringLiteral("done.wav"));
    PlaySoundFile(sound, QStringLiteral("  ") + chime + QStringLiteral("  "), false);
    PlaySoundFile(sound, chime, true);
    // Flag 1 is SND_ASYNC and 9 adds SND_LOOP. The path has lost its padding, and no stop goes out
    // before the second wave, as a new waveform sound replaces the old one by itself.
    EXPECT_EQ(device.requests, QStringList({QStringLiteral("PlaySoundA(\"%1\", 1)").arg(chime),
                                            QStringLiteral("PlaySoundA(\"%1\", 9)").arg(chime)}));
    EXPECT_TRUE(sound.state.SoundPlaying);
    EXPECT_TRUE(sound.state.OpenMediaDevice.isEmpty());
}

TEST_F(SoundOperations, ASongOpensAMediaDeviceNamedByItsQuotedPathAndIgnoresLoop)
{
    const QString song = file(QStringLiteral("my song.mp3"));
    PlaySoundFile(sound, song, true);
    // Nothing was open, so the stop before the song ends a waveform sound.
    EXPECT_EQ(device.requests,
              QStringList({QStringLiteral("PlaySoundA(\"\", 2)"), QStringLiteral("mci open ") + quoted(song),
                           QStringLiteral("mci play ") + quoted(song)}));
    EXPECT_EQ(sound.state.OpenMediaDevice, quoted(song));
    EXPECT_TRUE(sound.state.SoundPlaying);
}

TEST_F(SoundOperations, AWaveWhileASongPlaysClosesTheSongFirst)
{
    const QString song = file(QStringLiteral("a.wma"));
    const QString chime = file(QStringLiteral("done.wav"));
    PlaySoundFile(sound, song, false);
    device.requests.clear();
    PlaySoundFile(sound, chime, false);
    // The song has to be closed by name here, because a waveform request does not end a media
    // device.
    EXPECT_EQ(device.requests, QStringList({QStringLiteral("mci close ") + quoted(song),
                                            QStringLiteral("PlaySoundA(\"%1\", 1)").arg(chime)}));
    EXPECT_TRUE(sound.state.OpenMediaDevice.isEmpty());
    EXPECT_TRUE(sound.state.SoundPlaying);
}

TEST_F(SoundOperations, ASongWhileAWavePlaysEndsTheWaveWithOffWavWhenItIsThere)
{
    // With this file in place the stop changes from an empty name with flag 2 (SND_NODEFAULT) to
    // off.wav with flag 0 (SND_SYNC).
    file(QStringLiteral("off.wav"));
    const QString song = file(QStringLiteral("b.mp3"));
    PlaySoundFile(sound, file(QStringLiteral("voice.wav")), false);
    device.requests.clear();
    PlaySoundFile(sound, song, false);
    EXPECT_EQ(device.requests, QStringList({QStringLiteral("PlaySoundA(\"%1\", 0)").arg(offWav()),
                                            QStringLiteral("mci open ") + quoted(song),
                                            QStringLiteral("mci play ") + quoted(song)}));
}

TEST_F(SoundOperations, AMissingSoundFileIsNotPlayedAndDoesNotStopWhatPlays)
{
    const QString song = file(QStringLiteral("playing.mp3"));
    PlaySoundFile(sound, song, false);
    device.requests.clear();
    // "gone.WAV" shows that the case of the extension does not matter. If it did, the name would
    // go to the media device untested, as "Asterisk" does.
    for (const char* missing : {"gone.mp3", "gone.WAV", "gone.wma"})
        PlaySoundFile(sound, file(QLatin1String(missing), false), false);
    EXPECT_TRUE(device.requests.isEmpty()) << device.requests.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sound.state.OpenMediaDevice, quoted(song));
    EXPECT_TRUE(sound.state.SoundPlaying);
}

TEST_F(SoundOperations, ANameWithoutASoundExtensionGoesToTheMediaDeviceUntested)
{
    PlaySoundFile(sound, QStringLiteral("Asterisk"), false);
    EXPECT_EQ(device.requests,
              QStringList({QStringLiteral("PlaySoundA(\"\", 2)"), QStringLiteral("mci open \"Asterisk\""),
                           QStringLiteral("mci play \"Asterisk\"")}));
    EXPECT_TRUE(sound.state.SoundPlaying);
}

TEST_F(SoundOperations, AnEmptyNameStopsASongAndDoesNothingWhenSilent)
{
    // Nothing is sent while silent, whereas StopSound, called directly, sends its request even
    // then.
    PlaySoundFile(sound, QString(), false);
    EXPECT_TRUE(device.requests.isEmpty());

    const QString song = file(QStringLiteral("c.mp3"));
    PlaySoundFile(sound, song, false);
    device.requests.clear();
    PlaySoundFile(sound, QStringLiteral("   "), false);
    EXPECT_EQ(device.requests, QStringList({QStringLiteral("mci close ") + quoted(song)}));
    EXPECT_FALSE(sound.state.SoundPlaying);
    EXPECT_TRUE(sound.state.OpenMediaDevice.isEmpty());
}

TEST_F(SoundOperations, StopSoundEndsAWaveByOffWavOrByAnEmptyName)
{
    StopSound(sound);
    file(QStringLiteral("off.wav"));
    // Set by hand to imitate a playing wave, so that the cleared flag at the end means something.
    sound.state.SoundPlaying = true;
    StopSound(sound);
    EXPECT_EQ(device.requests, QStringList({QStringLiteral("PlaySoundA(\"\", 2)"),
                                            QStringLiteral("PlaySoundA(\"%1\", 0)").arg(offWav())}));
    EXPECT_FALSE(sound.state.SoundPlaying);
}

TEST_F(SoundOperations, WithoutASoundDeviceNothingIsSentAndNothingChanges)
{
    device.devices = 0;
    const QString chime = file(QStringLiteral("done.wav"));
    const QString song = file(QStringLiteral("d.mp3"));
    // Both fields are preset to a playing song, so that any change to them without a device is
    // seen.
    sound.state.SoundPlaying = true;
    sound.state.OpenMediaDevice = quoted(song);
    PlaySoundFile(sound, chime, false);
    PlaySoundFile(sound, QString(), false);
    StopSound(sound);
    FadeOutSound(sound);
    EXPECT_TRUE(device.requests.isEmpty()) << device.requests.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(sound.state.SoundPlaying);
    EXPECT_EQ(sound.state.OpenMediaDevice, quoted(song));
}

TEST_F(SoundOperations, FadeOfAWaveLowersTheLeftLevelInTenStepsAndRestoresTheWord)
{
    device.volume = 0x9C400019u; // left 25, right 40000
    // The right level differs from the left, which shows that the steps follow the left one on
    // both channels and that the restored word is the one read at the start.
    PlaySoundFile(sound, file(QStringLiteral("e.wav")), false);
    device.requests.clear();
    std::vector<double> times;
    // Installed after the wave was started, so that the times belong to the fade's requests alone.
    device.onRequest = [&](const QString&) { times.push_back(PlatformTimer(clock)); };

    FadeOutSound(sound);

    QStringList expected{QStringLiteral("waveOutGetVolume")};
    // The step is 25 / 10 rounded to 2, which gives the ten levels 23, 21 and so on down to 5.
    for (int level = 23; level >= 5; level -= 2)
        expected << setBoth(level);
    expected << QStringLiteral("PlaySoundA(\"\", 2)") << QStringLiteral("waveOutSetVolume(0x9c400019)");
    EXPECT_EQ(device.requests, expected);
    EXPECT_FALSE(sound.state.SoundPlaying);
    // Each step waits 0.15 s on the clock before the next request.
    ASSERT_EQ(times.size(), 13u);
    // Request 0 reads the volume, 1 to 10 set it, 11 stops the wave and 12 restores the word. The
    // tiny allowance covers rounding in the subtraction of doubles.
    for (size_t i = 2; i <= 11; ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.15 - 1e-9) << i;
    EXPECT_DOUBLE_EQ(times[12], times[11]) << "the volume is restored at once after the stop";
}

TEST_F(SoundOperations, FadeStepIsATenthRoundedHalfToEven)
{
    struct Case
    {
        int left;
        int firstLevel;
        int lastLevel;
    };
    // 25/10 = 2.5 -> 2; 35/10 = 3.5 -> 4; 65535/10 = 6553.5 -> 6554 (the
    // last steps stop at 0); 14/10 -> 1.
    for (const Case c : {Case{25, 23, 5}, Case{35, 31, 0}, Case{65535, 58981, 0}, Case{14, 13, 4}}) {
        // Just the left half is filled, so the right level is 0 and the restored word equals the
        // left number.
        device.volume = static_cast<uint32_t>(c.left);
        sound.state.SoundPlaying = true;
        device.requests.clear();
        FadeOutSound(sound);
        const QStringList sets = device.requests.filter(QStringLiteral("waveOutSetVolume"));
        ASSERT_EQ(sets.size(), 11) << c.left;
        EXPECT_EQ(sets.first(), setBoth(c.firstLevel)) << c.left;
        // Index 9 is the tenth step. For 14 it is 14 - 10 * 1 = 4; for 35 it would be 35 - 10 * 4
        // = -5, which is held at 0.
        EXPECT_EQ(sets[9], setBoth(c.lastLevel)) << c.left;
        EXPECT_EQ(sets[10], QStringLiteral("waveOutSetVolume(0x%1)").arg(c.left, 8, 16, QLatin1Char('0')))
            << c.left;
    }
}

TEST_F(SoundOperations, FadeOfAWaveWhoseVolumeCannotBeReadLeavesItPlaying)
{
    // Without a reading there is neither a level to start from nor a word to restore, so the fade
    // gives up before changing anything.
    device.volumeReadable = false;
    sound.state.SoundPlaying = true;
    FadeOutSound(sound);
    EXPECT_EQ(device.requests, QStringList({QStringLiteral("waveOutGetVolume")}));
    EXPECT_TRUE(sound.state.SoundPlaying);
}

TEST_F(SoundOperations, FadeOfASongSendsMediaVolumesNineHundredDownToZeroTwice)
{
    const QString song = file(QStringLiteral("f.mp3"));
    PlaySoundFile(sound, song, false);
    device.requests.clear();
    FadeOutSound(sound);
    QStringList expected;
    // Media volumes run from 0 to 1000 and fall by 100. The second 0 is a further request before
    // the close.
    for (int volume : {900, 800, 700, 600, 500, 400, 300, 200, 100, 0, 0})
        expected << QStringLiteral("mci setaudio %1 volume to %2").arg(quoted(song)).arg(volume);
    expected << QStringLiteral("mci close ") + quoted(song);
    EXPECT_EQ(device.requests, expected);
    EXPECT_FALSE(sound.state.SoundPlaying);
    EXPECT_TRUE(sound.state.OpenMediaDevice.isEmpty());
}

TEST_F(SoundOperations, FadeDoesNothingWhenNothingWasStarted)
{
    FadeOutSound(sound);
    EXPECT_TRUE(device.requests.isEmpty());
}

TEST_F(SoundOperations, FadeAcrossMidnightStillWaitsEveryStep)
{
    // About three waits of 150 ms fit into the 500 ms before midnight, so the fourth one crosses
    // it and sees the timer fall back to 0.
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59, 500)));
    const QDateTime began = clock.now();
    PlaySoundFile(sound, file(QStringLiteral("g.mp3")), false);
    std::vector<QDateTime> moments;
    device.onRequest = [&](const QString& request) {
        // Leaves out the closing request, so that the list holds the eleven volume changes and
        // nothing else.
        if (request.contains(QLatin1String("setaudio")))
            moments.push_back(clock.now());
    };
    FadeOutSound(sound);
    ASSERT_EQ(moments.size(), 11u);
    for (size_t i = 1; i < moments.size(); ++i)
        EXPECT_GE(moments[i - 1].msecsTo(moments[i]), 150) << i;
    // Eleven waits, not ten, because the last volume of 0 is also followed by one before the song
    // is closed.
    EXPECT_GE(began.msecsTo(clock.now()), 11 * 150);
}

TEST_F(SoundOperations, WaitSecondsStartsOverWhenTheTimerPassesMidnight)
{
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59, 950)));
    const QDateTime began = clock.now();
    WaitSeconds(sound, 0.15);
    // 50 ms before midnight do not count: the wait starts over at 0.
    EXPECT_GE(began.msecsTo(clock.now()), 200);
    // 50 ms before midnight plus the full 150 ms after it make 200 ms; two pauses of 10 ms are
    // allowed on top.
    EXPECT_LE(began.msecsTo(clock.now()), 220);
}

TEST_F(SoundOperations, MediaLengthSendsItsOwnCommandsAndReadsTheLeadingNumber)
{
    const QString song = file(QStringLiteral("with space.mp3"));
    // The state describes another song, so that the checks below show measuring leaves it
    // untouched.
    sound.state.SoundPlaying = true;
    sound.state.OpenMediaDevice = QStringLiteral("\"/x/playing.mp3\"");
    device.lengthReply = QStringLiteral("183456");
    EXPECT_EQ(GetMediaLength(sound, song), 183456);
    // The path goes out unquoted although it holds a space, and the alias after it marks its end.
    // The alias is also a name of its own, so it cannot clash with the playing device.
    EXPECT_EQ(device.requests, QStringList({QStringLiteral("mci Open %1 alias MediaFile").arg(song),
                                            QStringLiteral("mci Set MediaFile time format milliseconds"),
                                            QStringLiteral("mci Status MediaFile length"),
                                            QStringLiteral("mci Close MediaFile")}));
    EXPECT_TRUE(sound.state.SoundPlaying);
    EXPECT_EQ(sound.state.OpenMediaDevice, QStringLiteral("\"/x/playing.mp3\""));

    // Digits are read up to the first other character, so "2500ms" gives 2500, and a reply without
    // digits gives 0.
    device.lengthReply = QStringLiteral("2500ms");
    EXPECT_EQ(GetMediaLength(sound, song), 2500);
    device.lengthReply.clear();
    EXPECT_EQ(GetMediaLength(sound, song), 0);
    // The close follows even an empty reply; otherwise the alias would stay in use for the next
    // measurement.
    EXPECT_TRUE(device.requests.last() == QStringLiteral("mci Close MediaFile"));
}

TEST_F(SoundOperations, PickedDirectoryIsKept)
{
    EXPECT_TRUE(GetPickedDirectory(sound).isEmpty());
    SetPickedDirectory(sound, QStringLiteral("/music/birds"));
    EXPECT_EQ(GetPickedDirectory(sound), QStringLiteral("/music/birds"));
}

} // namespace
