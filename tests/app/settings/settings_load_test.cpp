/*
 * Builds the settings from files on disk and compares the resulting Settings with what lands in
 * the store. A test lays out its input with writeIni, writeDat and touch, calls run() to load, and
 * may call run() again to see what a later start reads back. A run is a first one while the store
 * file is absent, so removing that file between two runs makes the defaults file count again.
 * Between later runs editStore changes single stored values, and storedNumber and hasStored look
 * at the store itself. FirstRun and LaterRun are two names for the same fixture and differ just in
 * what their tests are about.
 */
#include "DistributionData.h"
#include "SettingsFixture.h"

#include <QFile>

namespace {

using FirstRun = SettingsFixture;
using LaterRun = SettingsFixture;

TEST_F(FirstRun, TakesTheDefaultsFileAndWritesTheWholeRecord)
{
    // The blanks around the LogFile value are there to be trimmed. ShowMessages and WarningSound
    // are left out on purpose, so their checks below show the default for a missing entry.
    writeIni("[Setup]\r\nInterval=45\r\nNumStretches=4\r\nSound=2\r\nLogFile=  /logs/stats.stt  \r\n"
             "Is24HourTime=yes\r\nWarning=no\r\nStandingSeconds=9\r\nVoiceInstruction=Yes\r\n"
             "SmartTimer=YES\r\nUsePauses=No\r\nStretchNowPos=6\r\n"
             "[Stretch]\r\nCurrentSeq=2\r\nSequence1=4\r\nSequence2=8\r\nNumStretchesOnDisk=5\r\n"
             "[Sound]\r\nCurrentSound=3\r\n[Splash]\r\nCurrentImageSeq=2\r\n");
    // The 5 matches NumStretchesOnDisk=5 in the defaults file, which is why the order 4, 8 is
    // accepted. With a different number the order would be replaced by the default one.
    const Settings s = run(5);

    EXPECT_EQ(s.Interval, 45);
    EXPECT_EQ(s.NumStretches, 4);
    EXPECT_EQ(s.CurrentSeq, 2);
    EXPECT_EQ(s.Sound, 2);
    EXPECT_EQ(s.LogFile, QStringLiteral("/logs/stats.stt"));
    EXPECT_TRUE(s.ShowMessages);
    EXPECT_TRUE(s.Is24HourTime);
    EXPECT_FALSE(s.Warning);
    EXPECT_TRUE(s.WarningSound);
    EXPECT_EQ(s.StandingSeconds, 9);
    EXPECT_FALSE(s.VoiceInstruction) << "not read while music plays during stretches";
    EXPECT_TRUE(s.SmartTimer);
    EXPECT_FALSE(s.UsePauses);
    EXPECT_EQ(s.StretchNowPos, 6);
    EXPECT_EQ(s.SequenceCount, 2);
    EXPECT_EQ(s.Sequence[1], 4);
    EXPECT_EQ(s.Sequence[2], 8);
    EXPECT_EQ(s.CurrentSound, 3);
    EXPECT_EQ(s.CurrentImageSeq, 2);
    EXPECT_TRUE(s.AskOptions);
    EXPECT_TRUE(s.AskQuit);
    EXPECT_TRUE(s.VoiceAvailable);
    EXPECT_TRUE(s.MusicAvailable);
    EXPECT_EQ(s.ImageSeconds[0], 0) << "no distribution data on this first run";
    EXPECT_EQ(s.BirdSongsDirectory, inProgram(QStringLiteral("BirdSongs")));
    EXPECT_EQ(s.SoundDirectory, inProgram(QStringLiteral("Sounds")));
    EXPECT_TRUE(QDir(s.BirdSongsDirectory).exists());
    EXPECT_TRUE(QDir(s.SoundDirectory).exists());

    EXPECT_EQ(storedNumber(QStringLiteral("Interval")), 45);
    EXPECT_EQ(storedNumber(QStringLiteral("AskOptions")), 1);
    EXPECT_EQ(storedNumber(QStringLiteral("NumStretchesOnDisk")), 5);
    // Set to 1 even though this defaults file has no [Tracker] section.
    EXPECT_EQ(storedNumber(QStringLiteral("IsTrackerInRegistry")), 1);
}

TEST_F(FirstRun, YesNoValuesSeeThreeCharacters)
{
    // The first three characters decide, in either case: "Yess" is cut to "Yes" and is true, while
    // "Y" and "1" are false. An entry that is present but empty is false too, unlike a missing
    // one.
    const struct
    {
        const char* line;
        bool expected;
    } cases[] = {
        {"ShowMessages=yes", true}, {"ShowMessages=YeS", true},  {"ShowMessages=Y", false},
        {"ShowMessages=1", false},  {"ShowMessages=Yess", true}, {"ShowMessages=", false},
        {"Other=1", true}, // missing: the default "Yes"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Without this the second case would find the store of the first and read ShowMessages
        // from there, not from the new defaults file.
        QFile::remove(storeFile());
        writeIni(QByteArray("[Setup]\r\n") + c.line + "\r\n");
        EXPECT_EQ(run().ShowMessages, c.expected);
    }
}

TEST_F(FirstRun, SongsOfTheDefaultsFileKeepTheirOwnLoop)
{
    const QString music = m_root.filePath(QStringLiteral("music"));
    for (const char* name : {"a.mp3", "b.wma", "c.wav", "d.wav"})
        touch(QDir(music).filePath(QLatin1String(name)));
    // File3 does not exist and is skipped, so File4 moves up to slot 3 and must bring its own
    // Loop4=NO rather than take Loop3=yes. Only "no", in either case, turns a loop off: "off" and
    // the missing Loop5 both leave it on. There is no File6, so File7 is never reached.
    writeIni(QStringLiteral("[Sound]\r\nDefaultSounds=No\r\n"
                            "File1=%1/a.mp3\r\nLoop1=no\r\n"
                            "File2=%1/b.wma\r\nLoop2=off\r\n"
                            "File3=%1/gone.wav\r\nLoop3=yes\r\n"
                            "File4=%1/c.wav\r\nLoop4=NO\r\n"
                            "File5=%1/d.wav\r\n"
                            "File7=%1/a.mp3\r\n")
                 .arg(music)
                 .toUtf8());
    const Settings s = run();
    const struct
    {
        const char* file;
        bool loop;
    } expected[] = {{"a.mp3", false}, {"b.wma", true}, {"c.wav", false}, {"d.wav", true}};
    // Slots count from 1 while the expected array counts from 0, hence n - 1.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(s.SoundList[n].SoundFile, QDir(music).filePath(QLatin1String(expected[n - 1].file)));
        EXPECT_EQ(s.SoundList[n].SoundLoop, expected[n - 1].loop);
    }
    EXPECT_TRUE(s.SoundList[5].SoundFile.isEmpty()) << "the list ends at the first empty File n";
}

TEST_F(FirstRun, ASequenceEndsAtItsFirstZero)
{
    // Sequence3=7 lies behind the zero, so it must not show up in the order even though the
    // library size matches.
    writeIni("[Stretch]\r\nSequence1=5\r\nSequence2=0\r\nSequence3=7\r\nNumStretchesOnDisk=5\r\n");
    Settings s = run(5);
    EXPECT_EQ(s.SequenceCount, 1);
    EXPECT_EQ(s.Sequence[1], 5);
    EXPECT_EQ(s.Sequence[2], 0);

    // The same sequence written for another library gives the default order.
    QFile::remove(storeFile());
    // The file now says 4 stretches while the run has 5, so its order is dropped as a whole. The
    // default order takes the library's stretches in turn, here 2, 4, 6, 8, 10, followed by the
    // zero that ends it.
    writeIni("[Stretch]\r\nSequence1=5\r\nSequence2=0\r\nNumStretchesOnDisk=4\r\n");
    s = run(5);
    EXPECT_EQ(s.SequenceCount, 5);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(s.Sequence[i], 2 * i);
    EXPECT_EQ(s.Sequence[6], 0);
}

TEST_F(FirstRun, OneDirectoryServesBirdSongsAndMusic)
{
    const QString folder = m_root.filePath(QStringLiteral("media"));
    QDir().mkpath(folder);
    // The files are made from 70 down to 1, so the order of creation cannot pass for the order by
    // name. Two-digit numbers make the order by name equal to the order by number: song02 comes
    // before song10.
    for (int i = 70; i >= 1; --i)
        touch(QDir(folder).filePath(QStringLiteral("song%1.wav").arg(i, 2, 10, QLatin1Char('0'))));
    // Not a sound file, and its name sorts before the songs, so it would take slot 1 if it were
    // let in.
    touch(QDir(folder).filePath(QStringLiteral("notes.txt")));
    writeIni(QStringLiteral("[Sound]\r\nDirectory=%1\r\n").arg(folder).toUtf8());

    const Settings s = run();
    EXPECT_EQ(s.BirdSongsDirectory, folder);
    EXPECT_EQ(s.SoundDirectory, folder);
    // The list holds 64 songs, so song65 to song70 are left out, and each song found in a
    // directory loops.
    for (int n = 1; n <= 64; ++n) {
        EXPECT_EQ(s.SoundList[n].SoundFile,
                  QDir(folder).filePath(QStringLiteral("song%1.wav").arg(n, 2, 10, QLatin1Char('0'))));
        EXPECT_TRUE(s.SoundList[n].SoundLoop);
    }
    // Naming a directory is enough to turn the default sounds off in the store, though the
    // defaults file has no DefaultSounds entry.
    EXPECT_EQ(storedNumber(QStringLiteral("DefaultSounds")), 0);
    EXPECT_TRUE(hasStored(QStringLiteral("SoundFile64")));
    // A full list has no closing empty entry: slot 64 holds a song and nothing is written after
    // it.
    EXPECT_FALSE(hasStored(QStringLiteral("SoundFile65")));
}

TEST_F(FirstRun, MessageImagesAreCountedAndOrdered)
{
    touch(inProgram(QStringLiteral("SPLASH01.DAT")));
    touch(inProgram(QStringLiteral("SPLASH02.DAT")));
    touch(inProgram(QStringLiteral("Splash.dat")));
    const QString birds = inProgram(QStringLiteral("BirdSongs"));
    // robin has both a picture and a sound, wren has just a picture.
    touch(QDir(birds).filePath(QStringLiteral("robin.jpg")));
    touch(QDir(birds).filePath(QStringLiteral("robin.wav")));
    touch(QDir(birds).filePath(QStringLiteral("wren.jpg")));

    Settings s = run();
    EXPECT_EQ(s.NumSplashImagesOnDisk, 3);
    // With no [Splash] section the order is filled with the images found, 1, 2, 3.
    EXPECT_EQ(s.SplashSequenceCount, 3);
    EXPECT_EQ(s.SplashSequence[3], 3);
    EXPECT_EQ(storedNumber(QStringLiteral("NumSplashImagesOnDisk")), 3);
    EXPECT_EQ(storedNumber(QStringLiteral("SplashInitialized")), 1);

    // A defaults file that says the messages were set up keeps an empty order.
    QFile::remove(storeFile());
    // The file counts 2 images but there are 3, so Sequence1=2 is not taken. Because Initialized=1
    // the default order 1, 2, 3 is not filled in either, which leaves the order empty.
    writeIni("[Splash]\r\nInitialized=1\r\nSequence1=2\r\nNumImagesOnDisk=2\r\n");
    s = run();
    EXPECT_EQ(s.SplashSequenceCount, 0);
    // ... and a matching count keeps the order it gives.
    QFile::remove(storeFile());
    writeIni("[Splash]\r\nInitialized=1\r\nSequence1=2\r\nSequence2=3\r\nNumImagesOnDisk=3\r\n");
    s = run();
    EXPECT_EQ(s.SplashSequenceCount, 2);
    EXPECT_EQ(s.SplashSequence[1], 2);
}

TEST_F(FirstRun, ADistributionFileOf700BytesHoldsTenRecords)
{
    // Ten records of 64 bytes make 640, and 60 further bytes bring the file to 700. That rest is
    // too short for an eleventh record and must not become one, so StretchInfo[10] stays empty.
    std::map<int, QByteArray> records;
    for (int k = 0; k < 10; ++k)
        records[k] = QByteArray("Publisher line ") + QByteArray::number(k);
    writeDat(records, 10, 60);
    writeIni("[Setup]\r\nInterval=30\r\nNumStretches=3\r\n");

    const Settings s = run();
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(s.StretchInfo[k], records[k].leftJustified(64, ' ')) << k;
    EXPECT_TRUE(s.StretchInfo[10].isEmpty());
    // The records that could replace these two values are 13 and 22, which a file of ten records
    // does not reach, so the defaults file stands.
    EXPECT_EQ(s.Interval, 30);
    EXPECT_EQ(s.NumStretches, 3);
    EXPECT_EQ(s.MinimumInterval, 0);
    // Record 31 is missing as well, and with a distribution file present the first image time
    // falls back to 4 instead of 0.
    EXPECT_EQ(s.ImageSeconds[0], 4);

    // Calls the loader directly, since run() does not hand back the number of records it read.
    Settings fresh;
    RegistryStore unused(storeFile());
    SettingsContext context{fresh, unused, programFolder()};
    EXPECT_EQ(LoadDistributionData(context), 10);
}

TEST_F(FirstRun, TheDistributorsDefaultsApplyWhenReadFromTheFile)
{
    // Record 13 replaces Interval=15 with 45 and record 22 replaces NumStretches=2 with 4. Records
    // 35 and 37 switch voice and music off, with blanks around the NO ignored. The minimum of 20
    // from record 42 changes nothing here, as 45 is above it.
    writeDat({{0, "Veltrix"}, {13, "45"}, {22, "4"}, {35, "  NO "}, {37, "NO"}, {42, "20"}}, 43);
    writeIni("[Setup]\r\nInterval=15\r\nNumStretches=2\r\nSound=1\r\nVoiceInstruction=Yes\r\n");
    const Settings s = run();
    EXPECT_EQ(s.Interval, 45);
    EXPECT_EQ(s.NumStretches, 4);
    EXPECT_FALSE(s.VoiceAvailable);
    // What is not available cannot stay chosen: the defaults file asks for the voice and for
    // Sound=1, and both are taken back.
    EXPECT_FALSE(s.VoiceInstruction);
    EXPECT_FALSE(s.MusicAvailable);
    EXPECT_EQ(s.Sound, 0);
    EXPECT_EQ(s.MinimumInterval, 20);
}

TEST_F(LaterRun, ReadsBackWhatTheFirstRunWrote)
{
    const QString music = m_root.filePath(QStringLiteral("music"));
    touch(QDir(music).filePath(QStringLiteral("a.mp3")));
    touch(QDir(music).filePath(QStringLiteral("b.mp3")));
    writeIni(
        QStringLiteral("[Setup]\r\nInterval=40\r\nNumStretches=2\r\nSound=1\r\nLogFile=/l.stt\r\n"
                       "Is24HourTime=No\r\nStandingSeconds=8\r\nVoiceInstruction=Yes\r\nSmartTimer=Yes\r\n"
                       "ShowCountdown=No\r\nStretchNowPos=2\r\n"
                       "[Stretch]\r\nCurrentSeq=3\r\nSequence1=6\r\nSequence2=2\r\nSequence3=4\r\n"
                       "NumStretchesOnDisk=5\r\n"
                       "[Sound]\r\nDefaultSounds=No\r\nFile1=%1/a.mp3\r\nLoop1=No\r\nFile2=%1/b.mp3\r\n"
                       "CurrentSound=2\r\n")
            .arg(music)
            .toUtf8());
    // Record 31 holds image times of three digits each, so "006012" gives 6 and 12. The minimum of
    // 10 lies below the interval of 40 and leaves it alone.
    writeDat({{0, "Veltrix"}, {31, "006012"}, {42, "10"}}, 43);
    Settings first = run(5);
    // The first and the last of the 48 entries are set, so an index shifted by one on saving or
    // loading would show at either end.
    first.TimeToStretch[0] = true;
    first.TimeToStretch[47] = true;
    // A negative number has to come back with its sign, and the 70000 below does not fit 16 bits,
    // so the counter must be kept wider than that.
    first.CountdownLeft = -300;
    first.CountdownTop = 200;
    first.StatFinished = 70000;
    first.ShowMessagesFilter = 2;
    first.SoundDirectory = QStringLiteral("  ") + music + QStringLiteral("  ");
    save(first);
    EXPECT_EQ(first.SoundDirectory, music) << "saving trims the field too";

    const Settings second = run(5);
    EXPECT_EQ(second.Interval, 40);
    EXPECT_EQ(second.NumStretches, 2);
    EXPECT_EQ(second.CurrentSeq, 3);
    EXPECT_EQ(second.Sound, 1);
    // Sound is 1 here, so the voice setting is kept; with Sound at 2 it would be read as off.
    EXPECT_TRUE(second.VoiceInstruction);
    EXPECT_TRUE(second.SmartTimer);
    EXPECT_FALSE(second.ShowCountdown);
    EXPECT_EQ(second.StretchNowPos, 2);
    EXPECT_EQ(second.SequenceCount, 3);
    EXPECT_EQ(second.Sequence[1], 6);
    EXPECT_EQ(second.Sequence[3], 4);
    EXPECT_TRUE(second.TimeToStretch[0]);
    EXPECT_FALSE(second.TimeToStretch[1]);
    EXPECT_TRUE(second.TimeToStretch[47]);
    EXPECT_EQ(second.CountdownLeft, -300);
    EXPECT_EQ(second.CountdownTop, 200);
    EXPECT_EQ(second.StatFinished, 70000);
    EXPECT_EQ(second.ShowMessagesFilter, 2);
    EXPECT_EQ(second.SoundDirectory, music);
    EXPECT_EQ(second.SoundList[1].SoundFile, QDir(music).filePath(QStringLiteral("a.mp3")));
    EXPECT_FALSE(second.SoundList[1].SoundLoop);
    // File2 came without a Loop2, so it was stored as looping, and the empty third entry ends the
    // list.
    EXPECT_TRUE(second.SoundList[2].SoundLoop);
    EXPECT_TRUE(second.SoundList[3].SoundFile.isEmpty());
    EXPECT_EQ(second.CurrentSound, 2);
    EXPECT_TRUE(second.AskOptions);
    EXPECT_TRUE(second.AskQuit);
    // The records come from the registry now, and still apply.
    EXPECT_EQ(second.StretchInfo[0], QByteArray("Veltrix").leftJustified(64, ' '));
    EXPECT_EQ(second.StretchInfo[31].left(6), QByteArray("006012"));
    EXPECT_EQ(second.ImageSeconds[0], 6);
    EXPECT_EQ(second.ImageSeconds[1], 12);
    EXPECT_EQ(second.MinimumInterval, 10);
    // Never written, so a later run takes the registry defaults.
    EXPECT_TRUE(second.LogFile.isEmpty());
    // The defaults file said 8, and No for the 24-hour clock. Both values are gone by the second
    // run, because saving leaves them out.
    EXPECT_EQ(second.StandingSeconds, 5);
    EXPECT_TRUE(second.Is24HourTime);
}

TEST_F(LaterRun, AChangedLibraryResetsTheSequence)
{
    // With messages to show, only the changed library can reset it.
    touch(inProgram(QStringLiteral("SPLASH01.DAT")));
    writeIni("[Stretch]\r\nSequence1=8\r\nSequence2=2\r\nNumStretchesOnDisk=10\r\n");
    Settings s = run(10);
    // Stops here if the first order was not kept, since the reset below would then prove nothing.
    ASSERT_EQ(s.SequenceCount, 2);

    // The store remembers a library of 10. With 12 the stored order 8, 2 is replaced by all twelve
    // stretches, 2 to 24.
    s = run(12);
    EXPECT_EQ(s.SequenceCount, 12);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(s.Sequence[i], 2 * i);
    EXPECT_EQ(s.Sequence[13], 0);
}

TEST_F(LaterRun, AnEmptySequenceStaysOnlyWhileThereAreMessages)
{
    touch(inProgram(QStringLiteral("SPLASH01.DAT")));
    run(5);
    // A zero in the first place makes the stored order empty without changing the library size, so
    // a size mismatch cannot be what resets it.
    editStore([](RegistryStore& r, RegistryHandle k) { r.WriteNumber(k, QStringLiteral("Sequence1"), 0); });

    Settings s = run(5);
    EXPECT_EQ(s.SequenceCount, 0) << "a break of messages alone";
    EXPECT_EQ(s.SplashSequenceCount, 1);

    editStore(
        [](RegistryStore& r, RegistryHandle k) { r.WriteFlag(k, QStringLiteral("ShowMessages"), false); });
    // The image is still on disk, but with messages switched off an empty order would leave a
    // break with nothing in it, so the default order returns.
    s = run(5);
    EXPECT_EQ(s.SequenceCount, 5);

    editStore(
        [](RegistryStore& r, RegistryHandle k) { r.WriteFlag(k, QStringLiteral("ShowMessages"), true); });
    // The opposite case: messages are switched on, but there is no image left to show.
    QFile::remove(inProgram(QStringLiteral("SPLASH01.DAT")));
    s = run(5);
    EXPECT_EQ(s.SplashSequenceCount, 0);
    EXPECT_EQ(s.SequenceCount, 5) << "no messages to show instead";
}

TEST_F(LaterRun, RecordFortyTwoRaisesTheIntervalOnEveryLoad)
{
    writeDat({{0, "Veltrix"}, {42, "20"}}, 43);
    writeIni("[Setup]\r\nInterval=15\r\n");
    EXPECT_EQ(run().Interval, 20);
    // Puts the low value back into the store, so the second load has to raise it again by itself.
    editStore([](RegistryStore& r, RegistryHandle k) { r.WriteNumber(k, QStringLiteral("Interval"), 15); });
    const Settings s = run();
    EXPECT_EQ(s.Interval, 20);
    EXPECT_EQ(s.MinimumInterval, 20);
}

TEST_F(LaterRun, ADistributionFileAddedAfterTheFirstRunIsNotRead)
{
    Settings s = run();
    EXPECT_EQ(s.ImageSeconds[0], 0);
    EXPECT_TRUE(s.StretchInfo[0].isEmpty());
    // A first run without a distribution file still stores records, and unscrambled they are 64
    // blanks. In memory the same record is empty during that run.
    const QByteArray cached = stored<QByteArray>(
        [](RegistryStore& r, RegistryHandle k) { return r.ReadBinary(k, QStringLiteral("StretchInfo42")); });
    EXPECT_EQ(UnscrambledStretchInfo(cached), QByteArray(64, ' '));

    writeDat({{0, "Veltrix"}, {35, "NO"}, {37, "NO"}, {42, "20"}}, 43);
    // The stored blank records count as present, so the new file is passed over. Blank records
    // give the ordinary defaults: an image time of 4, voice and music available and no minimum
    // interval.
    s = run();
    EXPECT_EQ(s.StretchInfo[0], QByteArray(64, ' '));
    EXPECT_EQ(s.ImageSeconds[0], 4);
    EXPECT_TRUE(s.VoiceAvailable);
    EXPECT_TRUE(s.MusicAvailable);
    EXPECT_EQ(s.MinimumInterval, 0);

    // Without the cached records the file is read again, but the
    // distributor's interval does not override a stored one.
    editStore(
        [](RegistryStore& r, RegistryHandle k) { r.WriteBinary(k, QStringLiteral("StretchInfo0"), {}); });
    // Emptying record 0 alone is enough to have the whole file read, as records 35 and 42 now
    // apply.
    s = run();
    EXPECT_FALSE(s.VoiceAvailable);
    EXPECT_EQ(s.MinimumInterval, 20);
    // The stored 30 is already above the minimum of 20, so it is not raised.
    EXPECT_EQ(s.Interval, 30);
}

TEST_F(LaterRun, StoredValuesOutsideTheirFieldOrOfAnotherTypeAreNotTaken)
{
    run();
    editStore([](RegistryStore& r, RegistryHandle k) {
        // Too large for the field, so the value is skipped rather than cut down to 16 bits, where
        // 70000 would become 4464.
        r.WriteNumber(k, QStringLiteral("Interval"), 70000);
        r.WriteString(k, QStringLiteral("NumStretches"), QStringLiteral("4"));
        r.WriteNumber(k, QStringLiteral("Sound"), 2);
        r.WriteFlag(k, QStringLiteral("VoiceInstruction"), true);
        // An entry in the order that does not fit is passed over without ending it: 2, 100000, 6,
        // 0 loads as 2, 6.
        r.WriteNumber(k, QStringLiteral("Sequence2"), 100000);
        r.WriteNumber(k, QStringLiteral("Sequence3"), 6);
        r.WriteNumber(k, QStringLiteral("Sequence4"), 0);
        // Any number other than zero reads as a set flag, so 5 counts as true.
        r.WriteNumber(k, QStringLiteral("Warning"), 5);
    });
    const Settings s = run();
    EXPECT_EQ(s.Interval, 0) << "kept the value it had";
    EXPECT_EQ(s.NumStretches, 3) << "a text reads as the default";
    EXPECT_FALSE(s.VoiceInstruction);
    EXPECT_TRUE(s.Warning);
    EXPECT_EQ(s.SequenceCount, 2);
    EXPECT_EQ(s.Sequence[1], 2);
    EXPECT_EQ(s.Sequence[2], 6);
}

TEST_F(LaterRun, SavedListsEndAtTheirMarker)
{
    const QString music = m_root.filePath(QStringLiteral("music"));
    touch(QDir(music).filePath(QStringLiteral("gone.mp3")));
    touch(QDir(music).filePath(QStringLiteral("kept.mp3")));
    Settings s = run(5);
    // Two songs are put in the list, so entry 3 is the empty one that ends it. The blanks around
    // the second path must be gone after saving and loading.
    s.SoundList[1] = {QDir(music).filePath(QStringLiteral("gone.mp3")), true};
    s.SoundList[2] = {
        QStringLiteral(" ") + QDir(music).filePath(QStringLiteral("kept.mp3")) + QStringLiteral(" "), false};
    s.SplashSequence[1] = 1;
    s.SplashSequence[2] = 0;
    save(s);

    EXPECT_EQ(storedNumber(QStringLiteral("Sequence5")), 10);
    // Five stretches are followed by a zero in place 6, and writing stops there. The songs do the
    // same with an empty entry 3, and the images with a zero in place 2.
    EXPECT_EQ(storedNumber(QStringLiteral("Sequence6")), 0);
    EXPECT_FALSE(hasStored(QStringLiteral("Sequence7")));
    EXPECT_TRUE(hasStored(QStringLiteral("SoundFile3")));
    EXPECT_TRUE(hasStored(QStringLiteral("SoundLoop3")));
    EXPECT_FALSE(hasStored(QStringLiteral("SoundFile4")));
    EXPECT_EQ(storedNumber(QStringLiteral("SplashSequence2")), 0);
    EXPECT_FALSE(hasStored(QStringLiteral("SplashSequence3")));
    EXPECT_TRUE(hasStored(QStringLiteral("TimeToStretch48")));
    EXPECT_TRUE(hasStored(QStringLiteral("StretchInfo42")));
    // The records are stored under 0 to 42, while the TimeToStretch entries above are stored under
    // 1 to 48.
    EXPECT_FALSE(hasStored(QStringLiteral("StretchInfo43")));
    for (const char* never : {"LogFile", "StandingSeconds", "Is24HourTime"})
        EXPECT_FALSE(hasStored(QLatin1String(never))) << never;

    // A shorter sequence leaves the old entries behind the marker, unread.
    s.Sequence[3] = 0;
    QFile::remove(QDir(music).filePath(QStringLiteral("gone.mp3")));
    save(s);
    EXPECT_EQ(storedNumber(QStringLiteral("Sequence5")), 10);
    s = run(5);
    EXPECT_EQ(s.SequenceCount, 2);
    // A song that disappeared is dropped from the list.
    EXPECT_EQ(s.SoundList[1].SoundFile, QDir(music).filePath(QStringLiteral("kept.mp3")));
    // The song that moved up to slot 1 keeps its own loop setting instead of taking the one of the
    // song that was there.
    EXPECT_FALSE(s.SoundList[1].SoundLoop);
    EXPECT_TRUE(s.SoundList[2].SoundFile.isEmpty());
}

TEST_F(LaterRun, TrackerFilesMoveOnce)
{
    // A gap does not end this list as it does for songs: File2 is missing and File3 is still
    // taken. File33 lies past the 32 places and is ignored.
    writeIni("[Tracker]\r\nFile1=/shared/a.stt\r\nFile3=  /shared/c.stt\r\nFile33=/never.stt\r\n");
    run();
    // Reads one place more than is used, with "-" standing for an entry that is not stored, so a
    // name stored as empty would be noticed.
    const auto trackers = [&] {
        return stored<QStringList>([](RegistryStore& r, RegistryHandle k) {
            QStringList files;
            for (int n = 1; n <= 33; ++n)
                files << r.ReadString(k, QStringLiteral("TrackerFile%1").arg(n), QStringLiteral("-"));
            return files;
        });
    };
    QStringList expected(33, QStringLiteral("-"));
    expected[0] = QStringLiteral("/shared/a.stt");
    expected[2] = QStringLiteral("/shared/c.stt");
    EXPECT_EQ(trackers(), expected);

    // By now the names have been moved, so a new File2 in the defaults file must not fill the gap.
    writeIni("[Tracker]\r\nFile2=/other.stt\r\n");
    run();
    EXPECT_EQ(trackers(), expected);
}

TEST_F(LaterRun, NothingIsWrittenWhereNoKeyCanBeMade)
{
    // A plain file takes the place of the config folder, so the settings key cannot be made
    // beneath it.
    ASSERT_TRUE(WriteFileBytes(m_root.filePath(QStringLiteral("config")), "a file, not a folder"));
    Settings s;
    s.IniPath = m_root.filePath(QStringLiteral("missing.ini"));
    s.NumStretchesOnDisk = 2;
    RegistryStore store(storeFile());
    SettingsContext context{s, store, programFolder()};
    const std::vector<int16_t> numbers{3, 9};
    // Loading still has to leave usable settings: the table's interval of 30 and an order made
    // from the two numbers passed in.
    LoadSettings(context, numbers);
    EXPECT_EQ(s.Interval, 30) << "the defaults of the table";
    EXPECT_EQ(s.SequenceCount, 2);
    EXPECT_EQ(s.Sequence[2], 9);
    // Both saves have to give up quietly and leave the blocking file as it is.
    SaveSettings(context);
    SaveAskQuit(context);
    EXPECT_EQ(ReadFileBytes(m_root.filePath(QStringLiteral("config"))), QByteArray("a file, not a folder"));
}

TEST_F(LaterRun, PiecewiseSavesWriteTheirValuesAlone)
{
    Settings s = run();
    // The store says 10 and the settings in memory say 99, so a save that wrote more than its own
    // values would change the stored 10.
    editStore([](RegistryStore& r, RegistryHandle k) { r.WriteNumber(k, QStringLiteral("Interval"), 10); });
    s.Interval = 99;
    s.AskOptions = false;
    s.AskQuit = false;
    s.StatFinished = 1;
    s.StatCancelled = 2;
    s.StatDelay1Minute = 3;
    s.StatDelay5Minute = 4;
    s.StatNoAction = 5;
    RegistryStore store(storeFile());
    SettingsContext context{s, store, programFolder()};
    SaveAskOptions(context);
    EXPECT_EQ(storedNumber(QStringLiteral("AskOptions")), 0);
    // AskQuit is already false in memory but still 1 in the store, as its own save has not run
    // yet.
    EXPECT_EQ(storedNumber(QStringLiteral("AskQuit")), 1);
    SaveAskQuit(context);
    EXPECT_EQ(storedNumber(QStringLiteral("AskQuit")), 0);
    EXPECT_EQ(storedNumber(QStringLiteral("StatNoAction")), 0);
    SaveStatCounters(context);
    EXPECT_EQ(storedNumber(QStringLiteral("StatFinished")), 1);
    EXPECT_EQ(storedNumber(QStringLiteral("StatDelay5Minute")), 4);
    EXPECT_EQ(storedNumber(QStringLiteral("StatNoAction")), 5);
    EXPECT_EQ(storedNumber(QStringLiteral("Interval")), 10);
}

} // namespace
