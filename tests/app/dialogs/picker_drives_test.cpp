/*
 * Checks which places a picker offers as drives, which drive a folder falls under, and whether a
 * folder can be chosen or must give way to a parent. The drive tests work on made-up mount lists
 * and path strings, while the folder tests build real files, links and permissions in temporary
 * folders. DriveOf answers with an index into a drive list like the one PickerDrives returns.
 */
#include "FolderAccess.h"
#include "PickerDrives.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

TEST(PickerDrives, TheRootTheHomeFolderAndTheUsersVolumes)
{
    // A volume with either flag false is left out even where its path would qualify. Under the
    // home folder a hidden component at any depth rules a mount out, and /home/anna/disk shares
    // only leading text with /home/ann, so it does not count as inside it.
    const std::vector<MountedVolume> mounted = {
        {"/"},
        {"/boot/efi"},
        {"/proc"},
        {"/run/user/1000"},
        {"/run/user/1000/gvfs"},
        {"/media/ann/USB STICK"},
        {"/run/media/ann/BACKUP"},
        {"/mnt/nas/"},
        {"/home/ann/Shared"},
        {"/home/ann/.cache/doc"},
        {"/home/ann/Projects/.mirror/disk"},
        {"/home/ann"},
        {"/home/anna/disk"},
        {"/media/ann/NO MEDIUM", true, false},
        {"/media/ann/GONE", false, true},
        {"/media/ann/USB STICK"},
        {""},
    };
    // The root and the home folder come first, then the volumes in mount order. The repeated USB
    // STICK is listed once and /mnt/nas/ loses its slash.
    EXPECT_EQ(PickerDrives("/home/ann", mounted),
              (QStringList{"/", "/home/ann", "/media/ann/USB STICK", "/run/media/ann/BACKUP", "/mnt/nas",
                           "/home/ann/Shared"}));
    EXPECT_EQ(PickerDrives("/", {{"/"}, {"/media/x"}}), (QStringList{"/", "/media/x"}))
        << "a home folder at the root is the root";
    // Root and home do not depend on the mount list.
    EXPECT_EQ(PickerDrives("/root/", {}), (QStringList{"/", "/root"}));
}

TEST(PickerDrives, AFolderBelongsToTheDriveThatHoldsItMostClosely)
{
    // /home/ann/Shared/Songs/Calm lies under entries 0, 1 and 2, and the deepest, 2, wins.
    // /home/ann/SharedNot matches entry 2 only as text, so it falls to 1.
    const QStringList drives = {"/", "/home/ann", "/home/ann/Shared", "/media/ann/USB"};
    const struct
    {
        QString folder;
        // Index into drives, or -1 for a relative or empty path, which no drive holds.
        int drive;
    } cases[] = {
        {"/", 0},
        {"/usr/share/sounds", 0},
        {"/home/ann", 1},
        {"/home/ann/Music", 1},
        {"/home/anna/Music", 0},
        {"/home/ann/Shared", 2},
        {"/home/ann/Shared/Songs/Calm", 2},
        {"/home/ann/SharedNot", 1},
        {"/media/ann/USB/x", 3},
        {"Music", -1},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DriveOf(drives, c.folder), c.drive) << c.folder.toStdString();
    EXPECT_EQ(DriveOf({}, "/x"), -1);
}

TEST(FolderAccess, AFolderCanBeChosenOnlyWhenItIsThereAndCanBeRead)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir("Music"));
    ASSERT_TRUE(WriteFileBytes(root.filePath("song.mp3"), "x"));
    // The link target is never created, so the link exists but leads nowhere and counts as
    // Missing.
    ASSERT_TRUE(QFile::link(root.filePath("nowhere"), root.filePath("dangling")));
    ASSERT_TRUE(QFile::link(root.filePath("Music"), root.filePath("linked")));
    const struct
    {
        QString path;
        FolderProblem problem;
    } cases[] = {
        {root.filePath("Music"), FolderProblem::None},
        {root.filePath("linked"), FolderProblem::None},
        {"/", FolderProblem::None},
        {root.filePath("gone"), FolderProblem::Missing},
        {root.filePath("dangling"), FolderProblem::Missing},
        {"", FolderProblem::Missing},
        {root.filePath("song.mp3"), FolderProblem::NotAFolder},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckFolder(c.path), c.problem) << c.path.toStdString();
}

TEST(FolderAccess, AFolderWithoutReadPermissionCannotBeChosen)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    QTemporaryDir root;
    const QString locked = root.filePath("locked");
    const QString passOnly = root.filePath("pass-only");
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_TRUE(QDir().mkdir(passOnly));
    ASSERT_TRUE(QFile::setPermissions(locked, {}));
    // Execute without read lets the owner enter a folder but not list it, which is not enough to
    // choose it.
    ASSERT_TRUE(QFile::setPermissions(passOnly, QFile::ExeOwner));
    EXPECT_EQ(CheckFolder(locked), FolderProblem::Unreadable);
    EXPECT_EQ(CheckFolder(passOnly), FolderProblem::Unreadable);
    // The checks above are EXPECTs, so even a failed one reaches this point and access is restored
    // before root is removed.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(passOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(FolderAccess, AVanishedFolderGivesWayToItsNearestParent)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("a/b"));
    ASSERT_TRUE(WriteFileBytes(root.filePath("a/file.txt"), "x"));
    // For a/b/c/d the climb passes two missing levels and stops at a/b. A file exists but is no
    // folder, so it gives way to its parent too, and the climb ends at / at the latest.
    const struct
    {
        QString path;
        QString nearest;
    } cases[] = {
        {root.filePath("a/b"), root.filePath("a/b")},
        {root.filePath("a/b/"), root.filePath("a/b")},
        {root.filePath("a/b/c/d"), root.filePath("a/b")},
        {root.filePath("a/gone"), root.filePath("a")},
        {root.filePath("a/file.txt"), root.filePath("a")},
        {root.filePath("a/file.txt/x"), root.filePath("a")},
        {"/no-such-folder-here/x", "/"},
        {"/", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestExistingFolder(c.path), c.nearest) << c.path.toStdString();
}
