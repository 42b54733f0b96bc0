/*
 * Tests guarded file access: OpenRegularFile and ReadRegularFile for reading, MayReplace and
 * ReplacementFile for putting a new file in place of an old one. Each test plants what it needs in
 * a temporary folder of its own. A ReplacementFile is opened, written through its device and then
 * committed or cancelled, and the old file has to survive if it is not committed. Two tests also
 * list the folder, so that a leftover temporary file shows.
 */
#include "PlantedFiles.h"
#include "RegularFile.h"
#include "ReplacementFile.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class RegularFileTest : public ::testing::Test
{
protected:
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

// What lies at a name, and whether reading, appending and replacing take it.
TEST_F(RegularFileTest, OnlyRegularFilesAndOwnLinksAreTaken)
{
    ASSERT_TRUE(WriteFileBytes(path("plain"), "text"));
    ASSERT_TRUE(MakeFifo(path("fifo")));
    ASSERT_TRUE(MakeOwnLink(path("plain"), path("own-link")));
    ASSERT_TRUE(MakeOwnLink(QStringLiteral("/dev/null"), path("link-to-device")));
    ASSERT_TRUE(MakeOwnLink(path("fifo"), path("link-to-fifo")));
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    const bool foreign = MakeForeignLink(path("plain"), path("foreign-link")) &&
                         MakeForeignLink(path("nowhere"), path("foreign-dangling"));

    // Reading follows an own link and judges what it leads to, so a link to a FIFO is refused.
    // Replacing concerns the name itself, so that link may be replaced while a bare FIFO may not.
    // The reason is the one expected from a refused read.
    const struct
    {
        const char* name;
        bool read;    // opened for reading
        bool replace; // may be replaced by a new file
        const char* reason;
    } cases[] = {
        {"plain", true, true, ""},
        {"own-link", true, true, ""},
        {"missing", false, true, "No such file"},
        {"fifo", false, false, "not a regular file"},
        {"link-to-device", false, true, "not a regular file"},
        {"link-to-fifo", false, true, "not a regular file"},
        {"folder", false, false, "not a regular file"},
        {"foreign-link", false, false, "another user"},
        {"foreign-dangling", false, false, "another user"},
    };
    for (const auto& c : cases) {
        if (!foreign && QByteArray(c.name).startsWith("foreign"))
            continue; // only root can make them
        SCOPED_TRACE(c.name);
        QString reason;
        // A refused open gives a negative number and fills in the reason; otherwise the descriptor
        // is the caller's to close.
        const int fd = OpenRegularFile(path(c.name), O_RDONLY, &reason);
        EXPECT_EQ(fd >= 0, c.read);
        if (fd >= 0)
            ::close(fd);
        else
            EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << reason.toStdString();
        QString replaceReason;
        EXPECT_EQ(MayReplace(path(c.name), &replaceReason), c.replace) << replaceReason.toStdString();
    }
    // Appending never goes through another user's link, nor makes its target.
    if (foreign) {
        // With O_CREAT an ordinary open would follow the dangling link and make the missing file.
        EXPECT_LT(OpenRegularFile(path("foreign-dangling"), O_WRONLY | O_APPEND | O_CREAT), 0);
        EXPECT_FALSE(QFile::exists(path("nowhere")));
    }
    EXPECT_EQ(ReadFileBytes(path("plain")), QByteArray("text"));
}

TEST_F(RegularFileTest, AFileBeyondItsLimitIsNotReadAtAll)
{
    ASSERT_TRUE(WriteFileBytes(path("big"), QByteArray(3000, 'x')));
    QString reason;
    EXPECT_FALSE(ReadRegularFile(path("big"), 2048, &reason));
    EXPECT_EQ(errno, EFBIG);
    // 3000 / 1024 is 2.93, shown as 2.9 KB.
    EXPECT_EQ(reason, QStringLiteral("it is 2.9 KB, more than the 2 KB such a file can be"));
    // A file of exactly the limit is still read.
    const auto whole = ReadRegularFile(path("big"), 3000, &reason);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), 3000);
    EXPECT_FALSE(ReadRegularFile(path("missing"), 10, &reason));
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(RegularFileTest, AReplacementNeverWritesThroughALink)
{
    ASSERT_TRUE(WriteFileBytes(path("target"), "keep"));
    ASSERT_TRUE(MakeOwnLink(path("target"), path("out")));
    ReplacementFile out(path("out"));
    ASSERT_TRUE(out.open()) << out.errorString().toStdString();
    ASSERT_EQ(out.device().write("new"), 3);
    ASSERT_TRUE(out.commit()) << out.errorString().toStdString();
    // The commit puts the new file where the link was, so the link is gone and its target
    // untouched.
    EXPECT_FALSE(QFileInfo(path("out")).isSymLink());
    EXPECT_EQ(ReadFileBytes(path("out")), QByteArray("new"));
    EXPECT_EQ(ReadFileBytes(path("target")), QByteArray("keep"));

    // A FIFO is refused and stays; nothing is left behind.
    ASSERT_TRUE(MakeFifo(path("fifo")));
    ReplacementFile toFifo(path("fifo"));
    EXPECT_FALSE(toFifo.open());
    EXPECT_TRUE(toFifo.errorString().contains(QLatin1String("not a regular file")));
    EXPECT_TRUE(QFileInfo(path("fifo")).exists() && !QFileInfo(path("fifo")).isFile());
    // System is needed to list the FIFO and Hidden to catch a leftover. The three are target, out
    // and fifo.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 3);
}

// A write the system refuses reports the system's reason (here a file size
// limit, as a full disk would refuse it), and the old file stays.
TEST_F(RegularFileTest, AFailedReplacementSaysWhyAndKeepsTheOldFile)
{
    ASSERT_TRUE(WriteFileBytes(path("out"), "old"));
    // The size limit holds for a whole process, so a child takes it on and the test process keeps
    // its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal would end the child at the limit. Ignored, it lets the write fail
        // with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ReplacementFile out(path("out"));
        if (!out.open())
            ::_exit(10);
        const QByteArray block(4096, 'x');
        const bool written = out.device().write(block) == block.size();
        const bool said = out.device().errorString() == QString::fromLocal8Bit(std::strerror(EFBIG));
        // _exit runs no destructors, so the unfinished file has to be given up here. The exit code
        // tells the parent what went wrong: 10 the open, 11 a write that went through, 12 another
        // reason.
        out.cancel();
        ::_exit(written ? 11 : said ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFileBytes(path("out")), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"out"}));
}

} // namespace

// Written past the page cache, a file takes whole aligned blocks straight
// to the disk and anything else through the cache, and comes out byte for
// byte as written, also where the folder's file system (here possibly
// memory) has no direct writes.
TEST_F(RegularFileTest, ADirectReplacementHoldsExactlyWhatWasWritten)
{
    constexpr size_t kBlock = ReplacementFile::kDirectBlock;
    // Direct writes need memory aligned to the block. aligned_alloc wants a size that is a
    // multiple of the alignment, and its memory goes back through free.
    std::unique_ptr<char, decltype(&std::free)> memory(
        static_cast<char*>(std::aligned_alloc(kBlock, 4 * kBlock)), &std::free);
    // The pattern repeats every 23 bytes, which does not fit evenly into a block, so a misplaced
    // block shows.
    for (size_t i = 0; i < 4 * kBlock; ++i)
        memory.get()[i] = static_cast<char>('a' + i % 23);
    // These copies serve only for the comparison. The writes use the memory itself, as a
    // QByteArray's data may be aligned differently.
    const QByteArray aligned(memory.get(), 2 * kBlock);
    const QByteArray shifted(memory.get() + 1, kBlock);
    const QByteArray again(memory.get(), kBlock);
    const QByteArray tail(memory.get() + 7, 100);

    QTemporaryDir inMemory(QStringLiteral("/dev/shm/direct-XXXXXX"));
    for (const QString& folder : {dir.path(), inMemory.path()}) {
        // The path is empty if the folder could not be made, as where there is no /dev/shm.
        if (folder.isEmpty())
            continue;
        SCOPED_TRACE(folder.toStdString());
        const QString target = folder + QStringLiteral("/out");
        for (const QByteArray& old : {QByteArray(), QByteArray("old file")}) {
            if (!old.isEmpty()) {
                ASSERT_TRUE(WriteFileBytes(target, old));
            }
            ReplacementFile out(target);
            ASSERT_TRUE(out.open(ReplacementFile::Writes::Direct)) << out.errorString().toStdString();
            // The four writes start at file offsets of 0, 2, 3 and 4 blocks. The second is a whole
            // block from an odd address, the third is aligned again, and the last is a short tail,
            // so the file has to change between the two ways of writing without losing its place.
            ASSERT_EQ(out.device().write(memory.get(), 2 * kBlock), qint64(2 * kBlock));
            ASSERT_EQ(out.device().write(memory.get() + 1, kBlock), qint64(kBlock)); // not aligned
            ASSERT_EQ(out.device().write(memory.get(), kBlock), qint64(kBlock));
            ASSERT_EQ(out.device().write(memory.get() + 7, 100), 100);
            ASSERT_TRUE(out.commit()) << out.errorString().toStdString();
            EXPECT_EQ(ReadFileBytes(target), aligned + shifted + again + tail);
        }
    }
}
