/*
 * Checks the music selection from the folder listing to the stored list. Files are listed by type
 * and turned into display lines, chosen songs are collected in a working list of numbered records,
 * and the order of those numbers is written back into the settings. Records and settings slots
 * count from 1 up to 64, and an empty path marks the end of the stored list. The file tests use
 * real temporary folders, since links and odd name bytes matter there.
 */
#include "MusicSelection.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// U+FFFD, which stands for a control character in a line and for a byte that could not be decoded
// in a file name.
const QString kReplacement(QChar::ReplacementCharacter);

// Reads records 1 to count; slot 0 is not part of the list.
std::vector<QString> pathsOf(const MusicWorkingList& work)
{
    std::vector<QString> paths;
    for (int n = 1; n <= work.count; ++n)
        paths.push_back(work.records[static_cast<std::size_t>(n)].SoundFile);
    return paths;
}

// Builds a working list whose record numbers follow the order of the paths. AddWorkingRecord
// returns the new number, and 0 would mean the list was full.
MusicWorkingList workOf(const std::vector<QString>& paths)
{
    MusicWorkingList work;
    for (const QString& path : paths)
        EXPECT_GT(AddWorkingRecord(work, path), 0);
    return work;
}

} // namespace

// Spaces go first and the separator after them, so "  /home/ann/Music/  " loses both. One
// separator goes at most, "//" leaving "/", and the root folder keeps its only one.
TEST(MusicSelection, TheListedFolderLosesSurroundingSpacesAndOneTrailingSeparator)
{
    const struct
    {
        QString typed;
        QString listed;
    } cases[] = {
        {"/home/ann/Music", "/home/ann/Music"},
        {"/home/ann/Music/", "/home/ann/Music"},
        {"  /home/ann/Music/  ", "/home/ann/Music"},
        {"/home/ann/My Music ", "/home/ann/My Music"},
        {"/home/ann/Music//", "/home/ann/Music/"},
        {"/", "/"},
        {"  /  ", "/"},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListedFolder(c.typed), c.listed) << c.typed.toStdString();
}

TEST(MusicSelection, SongsAreListedMp3ThenWavThenWmaAndNothingElse)
{
    QTemporaryDir folder;
    // The names probe the match at the end of the name: "f.mp3x" and "song.mp3.ogg" hold the
    // extension elsewhere, "mp3" lacks the dot, and the name starting with a dot is left out as
    // hidden.
    for (const char* name : {"b.mp3", "A.MP3", "c.wav", "tune.ogg", "e.wma", "d.Wav", "f.mp3x", "notes.txt",
                             ".hidden.mp3", "mp3", "song.mp3.ogg"})
        ASSERT_TRUE(WriteFileBytes(folder.filePath(QLatin1String(name)), "x"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.mp3")));
    // Links count as what they lead to.
    ASSERT_TRUE(QFile::link(folder.filePath("b.mp3"), folder.filePath("linked.mp3")));
    // A link that leads nowhere and one that leads to a folder must both be missing from the list,
    // while the link to b.mp3 is listed as a song.
    ASSERT_TRUE(QFile::link(folder.filePath("nowhere.mp3"), folder.filePath("dangling.mp3")));
    ASSERT_TRUE(QFile::link(folder.filePath("folder.mp3"), folder.filePath("to-folder.mp3")));

    QStringList listed;
    for (const QString& extension : SoundExtensions())
        listed << FilesOfType(folder.path(), extension);
    // The types follow one another in the order of SoundExtensions(), and names are sorted without
    // regard to case inside a type: A.MP3 stands before b.mp3.
    EXPECT_EQ(listed, (QStringList{"A.MP3", "b.mp3", "linked.mp3", "c.wav", "d.Wav", "e.wma"}));
    EXPECT_EQ(SoundExtensions(), (QStringList{".mp3", ".wav", ".wma"}));
}

// A missing folder, a plain file and an empty name all have to give an empty list rather than an
// error.
TEST(MusicSelection, AFolderThatCannotBeListedGivesNoSongs)
{
    QTemporaryDir root;
    ASSERT_TRUE(WriteFileBytes(root.filePath("plain-file"), "not a folder"));
    for (const QString& folder : {root.filePath("missing"), root.filePath("plain-file"), QString()})
        EXPECT_TRUE(FilesOfType(folder, QStringLiteral(".mp3")).isEmpty()) << folder.toStdString();
}

// Each control character is replaced by one character, so the text stays on one line at its old
// length, and a blank is added. Letters beyond ASCII pass unchanged.
TEST(MusicSelection, LinesShowTheNameOnOneLineAndABlank)
{
    const struct
    {
        QString name;
        QString line;
    } cases[] = {
        {"Calm Morning.mp3", "Calm Morning.mp3 "},
        {"two\nlines.mp3", "two" + kReplacement + "lines.mp3 "},
        {"tab\there\r.wav", "tab" + kReplacement + "here" + kReplacement + ".wav "},
        {QStringLiteral("Caf\u00e9 \u97f3\u697d.wma"), QStringLiteral("Caf\u00e9 \u97f3\u697d.wma ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundLineText(c.name), c.line) << c.name.toStdString();
}

// A path without "/" gives no line at all. Backslashes are no separators here, so the drive-letter
// path gives none either.
TEST(MusicSelection, ASongLineIsTheNameAfterTheLastSeparator)
{
    const struct
    {
        QString soundFile;
        std::optional<QString> line;
    } cases[] = {
        {"/home/ann/Music/Calm.mp3", QStringLiteral("Calm.mp3 ")},
        {"  /home/ann/Music/Calm.mp3  ", QStringLiteral("Calm.mp3 ")},
        {"/Calm.wav", QStringLiteral("Calm.wav ")},
        {"/m/new\nline.mp3", "new" + kReplacement + "line.mp3 "},
        {"Calm.mp3", std::nullopt},
        {"C:\\Music\\Calm.mp3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SongLineText(c.soundFile), c.line) << c.soundFile.toStdString();
}

TEST(MusicSelection, ANameThatLostItsBytesCannotBeReachedAgain)
{
    // Declared before the guard that unlinks the raw name, and so destroyed after it: the file is
    // gone when the folder removes itself.
    QTemporaryDir folder;
    // Latin-1 "café.mp3": the é byte is no UTF-8.
    const QByteArray raw = QFile::encodeName(folder.path()) + "/caf\xe9.mp3";
    // Created with the system call because the raw byte has to reach the file system as it is; a
    // QString cannot carry it.
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Qt cannot name the file to remove it with the rest of the folder.
    const std::unique_ptr<const char, int (*)(const char*)> removeRaw(raw.constData(), ::unlink);
    // A name that really holds U+FFFD is found under it.
    ASSERT_TRUE(WriteFileBytes(folder.filePath("real" + kReplacement + ".mp3"), "x"));
    ASSERT_TRUE(WriteFileBytes(folder.filePath("plain.mp3"), "x"));

    const QStringList listed = FilesOfType(folder.path(), QStringLiteral(".mp3"));
    ASSERT_EQ(listed.size(), 3);
    int unreachable = 0;
    for (const QString& name : listed) {
        // The raw name is listed with U+FFFD in place of its bad byte. Encoding that character
        // gives other bytes than the file has, so the lookup fails, while the file really named
        // with U+FFFD is found.
        if (!NameReachable(folder.path(), name)) {
            ++unreachable;
            EXPECT_TRUE(name.startsWith(QLatin1String("caf"))) << name.toStdString();
            EXPECT_TRUE(name.contains(kReplacement));
        }
    }
    EXPECT_EQ(unreachable, 1);
}

// Records are numbered as they are taken over, not by their slot: loose.mp3 in slot 2 is skipped,
// so two.wav from slot 3 becomes record 2. The blank path in slot 4 ends the list, and slot 5 is
// not read.
TEST(MusicSelection, TheSettingsListOpensUpToItsFirstEmptyEntry)
{
    Settings settings;
    settings.SoundList[1] = {QStringLiteral("/m/one.mp3"), true};
    settings.SoundList[2] = {QStringLiteral("loose.mp3"), true}; // no folder: no line
    settings.SoundList[3] = {QStringLiteral("  /m/two.wav  "), false};
    settings.SoundList[4] = {QStringLiteral("   "), true}; // ends the list
    settings.SoundList[5] = {QStringLiteral("/m/after-the-end.mp3"), true};

    const LoadedMusic loaded = LoadMusicList(settings);
    EXPECT_EQ(loaded.lines,
              (std::vector<OrderEntry>{{QStringLiteral("one.mp3 "), 1}, {QStringLiteral("two.wav "), 2}}));
    ASSERT_EQ(loaded.work.count, 2);
    EXPECT_EQ(loaded.work.records[1].SoundFile, QStringLiteral("/m/one.mp3"));
    EXPECT_TRUE(loaded.work.records[1].SoundLoop);
    // The line is trimmed, but the record keeps the path with its spaces as stored.
    EXPECT_EQ(loaded.work.records[2].SoundFile, QStringLiteral("  /m/two.wav  "));
    EXPECT_FALSE(loaded.work.records[2].SoundLoop);

    Settings full;
    for (int n = 1; n <= kMusicListSize; ++n)
        full.SoundList[static_cast<std::size_t>(n)] = {QStringLiteral("/m/%1.mp3").arg(n), true};
    const LoadedMusic all = LoadMusicList(full);
    EXPECT_EQ(all.work.count, 64);
    ASSERT_EQ(all.lines.size(), 64u);
    EXPECT_EQ(all.lines.back(), (OrderEntry{QStringLiteral("64.mp3 "), 64}));
}

// Removing 0 or 4 from three records changes nothing. After a real removal the later records move
// down by one, so numbers held elsewhere for them no longer fit.
TEST(MusicSelection, RemovingARecordMovesTheLaterOnesDown)
{
    const struct
    {
        int removed;
        std::vector<QString> left;
    } cases[] = {
        {1, {"/m/b.mp3", "/m/c.mp3"}},
        {2, {"/m/a.mp3", "/m/c.mp3"}},
        {3, {"/m/a.mp3", "/m/b.mp3"}},
        {0, {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}},
        {4, {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}},
    };
    for (const auto& c : cases) {
        MusicWorkingList work = workOf({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
        RemoveWorkingRecord(work, c.removed);
        EXPECT_EQ(pathsOf(work), c.left) << "removed " << c.removed;
        EXPECT_TRUE(work.records[4].SoundFile.isEmpty());
    }
}

TEST(MusicSelection, TheWorkingListHoldsSixtyFourRecords)
{
    MusicWorkingList work;
    for (int n = 1; n <= kMusicListSize; ++n)
        ASSERT_EQ(AddWorkingRecord(work, QStringLiteral("/m/%1.mp3").arg(n)), n);
    EXPECT_EQ(AddWorkingRecord(work, QStringLiteral("/m/65.mp3")), 0);
    EXPECT_EQ(work.count, 64);
    EXPECT_EQ(work.records[64].SoundFile, QStringLiteral("/m/64.mp3"));
    EXPECT_FALSE(work.records[64].SoundLoop) << "a song added in the dialog is not looped until stored";
}

TEST(MusicSelection, OkStoresTheOrderLoopedAndEmptiesTheRest)
{
    Settings settings;
    // Fills the whole list with unlooped old songs, so that both the new loop marks and the
    // emptied slots can be told from what was there before.
    for (int n = 1; n <= kMusicListSize; ++n)
        settings.SoundList[static_cast<std::size_t>(n)] = {QStringLiteral("/old/%1.mp3").arg(n), false};
    const MusicWorkingList work = workOf({"/m/a.mp3", "/m/b.wav", "/m/c.wma"});

    // The order holds record numbers: {3, 1, 3} puts the .wma first, the .mp3 second and the .wma
    // again third. The records are not looped themselves; storing sets the mark.
    StoreMusicList(settings, work, {3, 1, 3});
    EXPECT_EQ(settings.SoundList[1].SoundFile, QStringLiteral("/m/c.wma"));
    EXPECT_EQ(settings.SoundList[2].SoundFile, QStringLiteral("/m/a.mp3"));
    EXPECT_EQ(settings.SoundList[3].SoundFile, QStringLiteral("/m/c.wma")) << "a song may come twice";
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(settings.SoundList[static_cast<std::size_t>(n)].SoundLoop) << n;
    for (int n = 4; n <= kMusicListSize; ++n) {
        EXPECT_TRUE(settings.SoundList[static_cast<std::size_t>(n)].SoundFile.isEmpty()) << n;
        EXPECT_FALSE(settings.SoundList[static_cast<std::size_t>(n)].SoundLoop) << n;
    }

    StoreMusicList(settings, work, {});
    EXPECT_TRUE(settings.SoundList[1].SoundFile.isEmpty()) << "an empty order stores an empty list";
}
