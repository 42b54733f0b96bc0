/*
 * Pins down how message pictures and their songs are recognised by name and found on disk. The
 * first test works on names alone, while the others put tiny files into temporary folders and
 * compare the paths or lists that come back. A message listing joins the hint pictures of the
 * program folder with those bird pictures that have a song beside them, sorts them together and
 * returns their number. Folders that are missing or cannot be read simply add nothing.
 */
#include "MessageFiles.h"
#include "MessageImages.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One file name with the answers expected from the four name functions, none of which needs the
// file to exist.
struct NameCase
{
    const char* name;
    bool isMessage;
    bool isJpg;
    const char* stripped;
    const char* picture;
};

TEST(MessageFileNames, ReservedJpgStripAndPicture)
{
    // Splash.dat, SPLASHL.DAT and splashr.dat are refused in any case and even with spaces around
    // them, while SPLASHX.DAT passes. Only a final dot with three letters is stripped: song.jpeg
    // stays whole and its picture becomes song.jpeg.jpg, and the trailing space keeps "
    // SPLASHL.DAT " unstripped too. A name that is already a jpg is its own picture, so ROBIN.JPG
    // keeps its capitals.
    const NameCase cases[] = {
        {"SPLASH01.DAT", true, false, "SPLASH01", "SPLASH01.jpg"},
        {"Splash.dat", false, false, "Splash", "Splash.jpg"},
        {"  SPLASHL.DAT ", false, false, "  SPLASHL.DAT ", "  SPLASHL.DAT .jpg"},
        {"splashr.dat", false, false, "splashr", "splashr.jpg"},
        {"SPLASHX.DAT", true, false, "SPLASHX", "SPLASHX.jpg"},
        {"Robin.jpg", true, true, "Robin", "Robin.jpg"},
        {"ROBIN.JPG", true, true, "ROBIN", "ROBIN.JPG"},
        {"robin.wav", true, false, "robin", "robin.jpg"},
        {"robin", true, false, "robin", "robin.jpg"},
        {"song.jpeg", true, false, "song.jpeg", "song.jpeg.jpg"},
        {"abc", true, false, "abc", "abc.jpg"},
        {".jpg", true, true, "", ".jpg"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(IsMessageImageFile(name), c.isMessage);
        EXPECT_EQ(IsJpgName(name), c.isJpg);
        EXPECT_EQ(StripExtension(name), QString::fromLatin1(c.stripped));
        EXPECT_EQ(PictureFileFor(name), QString::fromLatin1(c.picture));
    }
    // Folder, spaces and the case of the base name survive; only the extension is replaced, by a
    // lower-case one.
    EXPECT_EQ(PreviewFileFor(QStringLiteral("/birds/Zebra finch.jpg")),
              QStringLiteral("/birds/Zebra finch.bmp"));
    EXPECT_EQ(PreviewFileFor(QStringLiteral("/birds/ROBIN.JPG")), QStringLiteral("/birds/ROBIN.bmp"));
    EXPECT_EQ(PreviewFileFor(QStringLiteral("robin")), QStringLiteral("robin.bmp"));
}

// Gives each test an empty temporary folder, which is removed together with the fixture.
class BirdFolder : public ::testing::Test
{
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    void touch(const char* name) const { ASSERT_TRUE(WriteFileBytes(path(name), "x")); }

    QTemporaryDir m_dir;
};

TEST_F(BirdFolder, SoundFileForPrefersWmaThenMp3ThenWav)
{
    touch("both.wma");
    touch("both.mp3");
    touch("mp3only.mp3");
    touch("wavonly.wav");

    // A name that already has a sound extension comes back unchanged, though song.mp3 was never
    // created. The result is therefore a path to try and no proof that a file is there.
    EXPECT_EQ(SoundFileFor(path("song.mp3")), path("song.mp3"));
    EXPECT_EQ(SoundFileFor(path("SONG.WMA")), path("SONG.WMA"));
    EXPECT_EQ(SoundFileFor(path("both.jpg")), path("both.wma"));
    EXPECT_EQ(SoundFileFor(path("mp3only.jpg")), path("mp3only.mp3"));
    EXPECT_EQ(SoundFileFor(path("wavonly.jpg")), path("wavonly.wav"));
    EXPECT_EQ(SoundFileFor(path("robin.jpg")), path("robin.wav")); // nothing beside it
    EXPECT_EQ(SoundFileFor(path("robin")), path("robin.wav"));
}

TEST_F(BirdFolder, PictureAndSongNeedBothFiles)
{
    touch("robin.jpg");
    touch("robin.mp3");
    touch("lonely.jpg");
    touch("orphan.wav");

    EXPECT_TRUE(HasPictureAndSong(path("robin.jpg")));
    EXPECT_TRUE(HasPictureAndSong(path("robin.mp3"))); // from the song's side
    EXPECT_FALSE(HasPictureAndSong(path("lonely.jpg")));
    // There is no orphan.jpg, so starting from the song does not excuse a missing picture.
    EXPECT_FALSE(HasPictureAndSong(path("orphan.wav")));
}

// Keeps hints and birds in two separate folders under one temporary root, so a test can fill,
// replace or leave out either one.
class MessageListing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_program = m_root.filePath(QStringLiteral("program"));
        m_birds = m_root.filePath(QStringLiteral("birds"));
        QDir().mkpath(m_program);
        QDir().mkpath(m_birds);
    }
    void put(const QString& folder, const char* name) const
    {
        ASSERT_TRUE(WriteFileBytes(QDir(folder).filePath(QString::fromLatin1(name)), "BM"));
    }

    QTemporaryDir m_root;
    QString m_program;
    QString m_birds;
};

TEST_F(MessageListing, SortsHintsAndBirdsByCharacterCode)
{
    put(m_program, "SPLASH02.DAT");
    put(m_program, "SPLASH01.DAT");
    put(m_program, "Splash.dat");
    put(m_program, "SPLASHL.DAT");
    put(m_program, "other.dat");
    put(m_birds, "Robin.jpg");
    put(m_birds, "Robin.wav");
    put(m_birds, "blackbird.jpg");
    put(m_birds, "blackbird.mp3");
    put(m_birds, "wren.jpg"); // no song: not a message
    put(m_birds, "thrush.bmp");

    // Four of the eleven files are messages. Splash.dat and SPLASHL.DAT are reserved, other.dat is
    // no hint name, wren.jpg has no song, thrush.bmp is no jpg, and the two songs only support
    // their pictures. Sorting comes after joining the folders, and capitals precede small letters,
    // so Robin.jpg leads and blackbird.jpg ends the list.
    QStringList names;
    EXPECT_EQ(ListMessageImages(m_program, m_birds, names), 4);
    EXPECT_EQ(names, (QStringList{"Robin.jpg", "SPLASH01.DAT", "SPLASH02.DAT", "blackbird.jpg"}));
    EXPECT_TRUE(BirdSongsPresent(m_birds));
    EXPECT_EQ(ListBirdNames(m_birds), (QStringList{"Robin.jpg", "blackbird.jpg"}));
}

TEST_F(MessageListing, TheBirdListHoldsBirdsWithASongInCharacterCodeOrder)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> files;
        QStringList birds;
    };
    // The order follows the codes: '2' is 50, 'B' is 66 and 'b' is 98. That row needs a file
    // system that tells b.jpg from B.jpg, otherwise the two would be one file.
    const Case cases[] = {
        {"a bird without song is left out", {"Wren.jpg", "Wren.mp3", "Owl.jpg"}, {"Wren.jpg"}},
        {"capitals sort first",
         {"apple.jpg", "apple.wav", "Zebra finch.jpg", "Zebra finch.wma"},
         {"Zebra finch.jpg", "apple.jpg"}},
        {"digits before letters",
         {"b.jpg", "b.wav", "2.jpg", "2.wav", "B.jpg", "B.mp3"},
         {"2.jpg", "B.jpg", "b.jpg"}},
        {"songs and previews alone are no birds", {"Lark.mp3", "Lark.bmp", "Kite.bmp"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder between cases; birds left from the case before would otherwise turn
        // up in the next list.
        QDir(m_birds).removeRecursively();
        QDir().mkpath(m_birds);
        for (const char* file : c.files)
            put(m_birds, file);
        EXPECT_EQ(ListBirdNames(m_birds), c.birds);
        EXPECT_EQ(BirdSongsPresent(m_birds), !c.birds.isEmpty());
    }
}

TEST_F(MessageListing, ABirdFolderThatCannotBeListedHoldsNoBirds)
{
    put(m_program, "SPLASH01.DAT");
    // A plain file where the folder should be, and a link that leads nowhere.
    const QString plainFile = m_root.filePath(QStringLiteral("file-not-folder"));
    ASSERT_TRUE(WriteFileBytes(plainFile, "Robin.jpg"));
    const QString dangling = m_root.filePath(QStringLiteral("gone"));
    // The first argument is the target, which is never created, and the second is the link itself.
    ASSERT_TRUE(QFile::link(m_root.filePath(QStringLiteral("nothing-here")), dangling));
    for (const QString& folder : {plainFile, dangling, m_root.filePath(QStringLiteral("missing"))}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(ListBirdNames(folder).isEmpty());
        EXPECT_FALSE(BirdSongsPresent(folder));
        QStringList names;
        EXPECT_EQ(ListMessageImages(m_program, folder, names), 1) << "the hints are still listed";
    }
}

TEST_F(MessageListing, MissingOrEmptyFoldersListNothing)
{
    put(m_program, "SPLASH07.DAT");
    put(m_birds, "lonely.jpg");

    // The list starts with an entry so that the test shows a listing replaces the old contents
    // instead of adding to them, even when it finds nothing.
    QStringList names{"stale"};
    EXPECT_EQ(ListMessageImages(m_program, QString(), names), 1);
    EXPECT_EQ(names, QStringList{"SPLASH07.DAT"});
    EXPECT_EQ(ListMessageImages(QString(), m_root.filePath("nowhere"), names), 0);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(BirdSongsPresent(m_birds));
    EXPECT_FALSE(BirdSongsPresent(QString()));
}

} // namespace

namespace {

TEST_F(MessageListing, PatternsMatchAnyCaseOfTheExtension)
{
    put(m_program, "splash09.dat");
    put(m_birds, "SHOUT.JPG");
    put(m_birds, "SHOUT.wma");

    QStringList names;
    EXPECT_EQ(ListMessageImages(m_program, m_birds, names), 2);
    // Names come back spelled as on disk, and 'S' sorts before 's'.
    EXPECT_EQ(names, (QStringList{"SHOUT.JPG", "splash09.dat"}));
}

} // namespace
