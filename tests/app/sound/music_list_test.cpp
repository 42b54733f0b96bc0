/*
 * Checks how the music list picks, advances and plays its songs, against a recording device, so
 * nothing is heard. The fixture builds a list from a short string, creating or removing a real
 * file for each character, because the search for the next song depends on which files exist. The
 * tests then set CurrentSound, call FindNextSong, PlayNextSong or PlayCurrentSong, and look at the
 * chosen number, the count of saves and the requests the device recorded.
 */
#include "FakeClock.h"
#include "MusicList.h"
#include "RecordingSoundDevice.h"
#include "TestFolders.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MusicList : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    Settings settings;
    RecordingSoundDevice device;
    FakeClock clock;
    int saves = 0;
    // Members are initialised in the order of declaration, so the folder, settings, device and
    // clock must stay above this one. The lambda takes the place of saving and merely counts the
    // calls.
    SoundContext sound{settings, device, clock, folder.path(), [this] { ++saves; }, {}, {}};

    // One entry per character: 'e' a song whose file exists, 'm' one whose
    // file is missing; a '.wav' song loops when marked 'L'.
    void setList(const std::string& entries)
    {
        // Clears what a longer list from an earlier case left behind, or its songs would still
        // follow the new ones.
        for (auto& entry : settings.SoundList)
            entry = SoundEntry{};
        for (size_t i = 0; i < entries.size(); ++i) {
            const bool wave = entries[i] == 'L';
            const QString path =
                folder.filePath(QStringLiteral("song%1.%2").arg(i + 1).arg(wave ? "wav" : "mp3"));
            // The cases of one test share the folder, so a file made for the same number by an
            // earlier case must be removed for 'm' to mean missing.
            if (entries[i] != 'm')
                WriteFileBytes(path, "x");
            else
                QFile::remove(path);
            // Stored space-padded, as the settings keep it.
            settings.SoundList[i + 1] = SoundEntry{path + QStringLiteral("   "), wave};
        }
    }
    QString song(int n, const char* extension = "mp3") const
    {
        return folder.filePath(QStringLiteral("song%1.%2").arg(n).arg(extension));
    }
};

TEST_F(MusicList, FindNextSongPassesOverMissingFilesAndWraps)
{
    struct Case
    {
        std::string list;
        int current;
        int expected;
        const char* why;
    };
    // In "mem" with song 2 current, the search passes 3 (missing), wraps to 1 (missing) and is
    // back at 2, which gives 0. The current song is not its own successor, yet "e" with 0 chosen
    // gives 1, as no song is current.
    const Case cases[] = {
        {"eee", 1, 2, "the next one"},
        {"eee", 3, 1, "past the end of the list, entry 1"},
        {"eee", 0, 1, "none chosen yet"},
        {"eme", 1, 3, "a missing file is passed over"},
        {"mem", 2, 0, "only the current song can play"},
        {"mmm", 2, 0, "every file missing"},
        {"e", 1, 0, "a single song"},
        {"e", 0, 1, "a single song, none chosen yet"},
        {"", 0, 0, "an empty list"},
        {"ee", 65, 1, "CurrentSound beyond the list's 64 entries"},
        {"eee", 7, 1, "CurrentSound past the end of a shortened list"},
        {"mm", 7, 0, "past the end and nothing playable: no endless search"},
        {"ee", -3, 1, "a negative CurrentSound"},
    };
    for (const Case& c : cases) {
        setList(c.list);
        settings.CurrentSound = static_cast<int16_t>(c.current);
        EXPECT_EQ(FindNextSong(sound), c.expected) << c.why;
        EXPECT_EQ(settings.CurrentSound, c.current) << "FindNextSong changes nothing: " << c.why;
    }
}

TEST_F(MusicList, FindNextSongOverAFullListComesBackToEntryOne)
{
    // With all 64 entries used there is no empty entry to mark the end, so the wrap has to come
    // from the size of the list.
    setList(std::string(64, 'e'));
    settings.CurrentSound = 64;
    EXPECT_EQ(FindNextSong(sound), 1);
    settings.CurrentSound = 63;
    EXPECT_EQ(FindNextSong(sound), 64);
}

TEST_F(MusicList, PlayNextSongMovesOnSavesAndPlaysWithTheEntrysLoopFlag)
{
    setList("eL");
    settings.CurrentSound = 1;
    PlayNextSong(sound);
    EXPECT_EQ(settings.CurrentSound, 2);
    EXPECT_EQ(saves, 1);
    // Flag 9 is SND_ASYNC (1) plus SND_LOOP (8); the loop part comes from the entry marked 'L'.
    EXPECT_EQ(device.requests, QStringList({QStringLiteral("PlaySoundA(\"%1\", 9)").arg(song(2, "wav"))}));
}

TEST_F(MusicList, PlayNextSongWithOneSongRestartsItWithoutSaving)
{
    setList("e");
    settings.CurrentSound = 1;
    // FindNextSong gives 0 for a single song that is already current, so the restart comes from
    // playing the current entry again. CurrentSound stays the same and there is nothing to save.
    PlayNextSong(sound);
    EXPECT_EQ(settings.CurrentSound, 1);
    EXPECT_EQ(saves, 0);
    // The filter drops the waveform stop request that goes out before a song is opened.
    EXPECT_EQ(device.requests.filter(QStringLiteral("mci")),
              QStringList({QStringLiteral("mci open \"%1\"").arg(song(1)),
                           QStringLiteral("mci play \"%1\"").arg(song(1))}));
}

TEST_F(MusicList, PlayNextSongWithNothingPlayableChangesNothing)
{
    setList("mmm");
    settings.CurrentSound = 2;
    PlayNextSong(sound);
    setList("");
    settings.CurrentSound = 0;
    PlayNextSong(sound);
    EXPECT_TRUE(device.requests.isEmpty());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(settings.CurrentSound, 0);
}

TEST_F(MusicList, PlayCurrentSongOutsideTheListPlaysEntryOne)
{
    for (int current : {0, 65, -1}) {
        setList("ee");
        settings.CurrentSound = static_cast<int16_t>(current);
        device.requests.clear();
        PlayCurrentSong(sound);
        EXPECT_EQ(settings.CurrentSound, 1) << current;
        EXPECT_TRUE(device.requests.contains(QStringLiteral("mci open \"%1\"").arg(song(1)))) << current;
    }
    // CurrentSound was corrected to 1 in memory three times, but playing the current song does not
    // save.
    EXPECT_EQ(saves, 0);
}

TEST_F(MusicList, PlayCurrentSongOfAMissingOrEmptyEntryPlaysNothing)
{
    setList("me");
    settings.CurrentSound = 1;
    PlayCurrentSong(sound);
    // Entry 3 is empty but within the 64 places, so there is no falling back to entry 1 as there
    // is for 0, 65 or -1.
    settings.CurrentSound = 3;
    PlayCurrentSong(sound);
    EXPECT_TRUE(device.requests.isEmpty());
}

} // namespace
