/*
 * Checks which left-over clip files are removed from a temporary folder and which stay. A clip
 * name carries the id of the process that owns it, so the tests start real processes, put their
 * ids into file names and compare what is left after a removal. Processes supplies a running
 * kelvara, a running program of another name and an id whose process has ended. Its ok() has to be
 * asserted before the ids are used. The ownership test needs root and is skipped otherwise.
 */
#include "StaleClips.h"
#include "TestFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A process of this user that is no kelvara, and one that is: a copy of
// sleep named kelvara.
class Processes
{
public:
    // An early return leaves m_ok false and the ids at 0, which is why each test asserts ok()
    // first.
    Processes()
    {
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        const QString fakeKelvara = m_folder.filePath(QStringLiteral("kelvara"));
        if (sleep.isEmpty() || !QFile::copy(sleep, fakeKelvara))
            return;
        m_kelvara.start(fakeKelvara, {QStringLiteral("60")});
        m_other.start(sleep, {QStringLiteral("60")});
        // A process that has ended, whose id nobody uses any more.
        QProcess ended;
        // The id is read between start and finish, because QProcess reports 0 once the process has
        // ended. Waiting for the end also reaps the child, so no zombie keeps the id in use.
        ended.start(sleep, {QStringLiteral("0")});
        if (ended.waitForStarted(5000))
            m_ended = ended.processId();
        ended.waitForFinished(5000);
        m_ok = m_ended > 0 && m_kelvara.waitForStarted(5000) && m_other.waitForStarted(5000);
    }
    ~Processes()
    {
        // Waiting after the kill lets each child end before its QProcess is destroyed.
        for (QProcess* p : {&m_kelvara, &m_other}) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    bool ok() const { return m_ok; }
    qint64 kelvara() const { return m_kelvara.processId(); }
    qint64 other() const { return m_other.processId(); }
    qint64 ended() const { return m_ended; }

private:
    // Declared before the processes and so destroyed after them: the copied program stays on disk
    // until both have been stopped.
    QTemporaryDir m_folder;
    QProcess m_kelvara;
    QProcess m_other;
    qint64 m_ended = 0;
    bool m_ok = false;
};

enum class Kind
{
    File,
    Link,
    Folder,
};

// For id 1234 and the default tail this gives "KLV1234_a1B2c3.Avi".
QString clipName(qint64 pid, const char* tail = "a1B2c3")
{
    return QStringLiteral("KLV%1_%2.Avi").arg(pid).arg(QLatin1String(tail));
}

} // namespace

TEST(StaleClips, TellsARunningKelvaraOfThisUserFromEveryOtherProcess)
{
    Processes processes;
    ASSERT_TRUE(processes.ok());
    EXPECT_TRUE(IsRunningKelvaraOfThisUser(static_cast<pid_t>(processes.kelvara())));
    EXPECT_FALSE(IsRunningKelvaraOfThisUser(static_cast<pid_t>(processes.other()))) << "another program";
    EXPECT_FALSE(IsRunningKelvaraOfThisUser(static_cast<pid_t>(processes.ended()))) << "gone";
    // 0 and -1 name no single process; to kill() they stand for groups of processes.
    EXPECT_FALSE(IsRunningKelvaraOfThisUser(0));
    EXPECT_FALSE(IsRunningKelvaraOfThisUser(-1));
}

TEST(StaleClips, RemovesOnlyThisUsersClipsWhoseOwnerIsGone)
{
    Processes processes;
    ASSERT_TRUE(processes.ok());
    QTemporaryDir temp;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("precious.Avi"));
    ASSERT_TRUE(WriteFileBytes(target, "keep me"));

    const struct
    {
        QString name;
        Kind kind;
        bool removed;
    } cases[] = {
        {clipName(processes.ended()), Kind::File, true},
        {clipName(processes.other(), "Zz9yY8"), Kind::File, true}, // its id now names another program
        {clipName(processes.kelvara()), Kind::File, false},        // its kelvara still runs
        {clipName(QCoreApplication::applicationPid()), Kind::File, false},
        {clipName(processes.ended(), "link00"), Kind::Link, false},
        {clipName(processes.ended(), "fold00"), Kind::Folder, false},
        {QStringLiteral("KLVa1B2c3.Avi"), Kind::File, false}, // no owner in the name
        {QStringLiteral("KLV%1_a1B2c3.tmp").arg(processes.ended()), Kind::File, false},
        {QStringLiteral("KLV%1_a1B2c3.Avi.part").arg(processes.ended()), Kind::File, false},
        {QStringLiteral("other.Avi"), Kind::File, false},
    };
    for (const auto& c : cases) {
        const QString path = temp.filePath(c.name);
        if (c.kind == Kind::File)
            ASSERT_TRUE(WriteFileBytes(path, "clip")) << qPrintable(c.name);
        else if (c.kind == Kind::Link)
            ASSERT_TRUE(QFile::link(target, path));
        else
            ASSERT_TRUE(QDir(temp.path()).mkdir(c.name));
    }

    // Two rows are marked as removed, so 2 is expected here.
    const int expected = static_cast<int>(
        std::count_if(std::begin(cases), std::end(cases), [](const auto& c) { return c.removed; }));
    EXPECT_EQ(RemoveStaleClips(temp.path()), expected);
    for (const auto& c : cases) {
        const QFileInfo info(temp.filePath(c.name));
        // exists() follows a link to its target, so isSymLink() is asked as well: only a name with
        // nothing left under it counts as removed.
        EXPECT_EQ(!info.exists() && !info.isSymLink(), c.removed) << qPrintable(c.name);
    }
    EXPECT_EQ(ReadFileBytes(target), QByteArray("keep me")) << "a link is never followed";

    // At its end a program removes its own clips, and only those.
    const QString own = temp.filePath(clipName(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QFileInfo::exists(own));
    // Ten entries were made and two removed, so 8 are left here and 7 after the program's own clip
    // goes.
    const int left = static_cast<int>(
        QDir(temp.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
    EXPECT_EQ(RemoveOwnClips(temp.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
              left - 1);
}

TEST(StaleClips, LeavesAnotherUsersClipAlone)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    QTemporaryDir temp;
    const QString path = temp.filePath(clipName(999999));
    ASSERT_TRUE(WriteFileBytes(path, "theirs"));
    // The change of owner has to succeed, or the clip would still belong to the user running the
    // test and prove nothing about other users.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    EXPECT_EQ(RemoveStaleClips(temp.path()), 0);
    EXPECT_TRUE(QFileInfo::exists(path));
}
