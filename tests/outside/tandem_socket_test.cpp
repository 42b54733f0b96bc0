#include "PlantedFiles.h"
#include "ProgramRun.h"
#include "TandemEndpoint.h"
#include "TandemSocket.h"
#include "TestFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Without XDG_RUNTIME_DIR the socket's folder lies in the temporary folder,
// where the temporary folder of the test stands in for the shared /tmp.
class SharedTempFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        m_tmp = qgetenv("TMPDIR");
        m_home = qgetenv("HOME");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
        qputenv("HOME", QFile::encodeName(m_homeDir.path()));
    }
    void TearDown() override
    {
        m_runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", m_runtime);
        m_tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", m_tmp);
        m_home.isNull() ? qunsetenv("HOME") : qputenv("HOME", m_home);
    }
    QString name(int n) const
    {
        const QString base = QStringLiteral("kelvara-%1").arg(getuid());
        return m_dir.filePath(n == 0 ? base : base + QStringLiteral("-%1").arg(n));
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_homeDir;
    QByteArray m_runtime;
    QByteArray m_tmp;
    QByteArray m_home;
};

// Another user (or anything that is not a folder of ours) that took the
// folder's name first no longer switches the single-instance check off:
// the next name is taken, and every program of the user finds the same.
TEST_F(SharedTempFolder, ANameTakenByAnotherIsPassedOverTheSameWayByEveryone)
{
    ASSERT_TRUE(WriteFileBytes(name(0), "taken"));
    ASSERT_TRUE(QDir().mkdir(m_dir.filePath(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(MakeOwnLink(m_dir.filePath(QStringLiteral("elsewhere")), name(1)));
    if (::geteuid() == 0) {
        ASSERT_TRUE(QDir().mkdir(name(2)));
        ASSERT_EQ(::chown(QFile::encodeName(name(2)).constData(), 65534, 65534), 0);
    }
    const int expected = ::geteuid() == 0 ? 3 : 2;

    const QString path = tandem::socketPathFor("/opt/kelvara");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).absolutePath(), name(expected));
    struct stat st
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(name(expected)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_EQ(tandem::socketPathFor("/opt/kelvara"), path) << "the other program finds the same folder";

    // When the name taken first is freed later, the folder already in use
    // stays the one everybody finds.
    ASSERT_TRUE(QFile::remove(name(0)));
    EXPECT_EQ(tandem::socketPathFor("/opt/kelvara"), path);
}

// Taking every name in the shared folder does not switch the check off
// either: the folder then lies in the home folder, and a server listens
// there for the client to find.
TEST_F(SharedTempFolder, WhenEveryNameIsTakenTheFolderLiesInTheHomeFolder)
{
    for (int n = 0; n < 16; ++n)
        ASSERT_TRUE(WriteFileBytes(name(n), "taken"));

    const QString path = tandem::socketPathFor("/opt/kelvara");
    const QString expected = m_homeDir.filePath(QStringLiteral(".kelvara-%1").arg(getuid()));
    EXPECT_EQ(QFileInfo(path).absolutePath(), expected);
    EXPECT_EQ(QFileInfo(expected).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              0);

    TandemEndpoint endpoint;
    ASSERT_TRUE(endpoint.listen("/opt/kelvara"));
    QLocalSocket asker;
    asker.connectToServer(tandem::socketPathFor("/opt/kelvara"));
    ASSERT_TRUE(asker.waitForConnected(5000));
    asker.write("hello\n");
    ASSERT_TRUE(WaitUntil([&] { return asker.canReadLine(); }, 5000));
    EXPECT_EQ(asker.readLine(), QByteArray("kelvara\n"));
}

TEST_F(SharedTempFolder, AnOpenFolderOfOursIsClosedToOthers)
{
    ASSERT_TRUE(QDir().mkdir(name(0)));
    ASSERT_EQ(::chmod(QFile::encodeName(name(0)).constData(), 0777), 0);
    EXPECT_EQ(QFileInfo(tandem::socketPathFor("/opt/kelvara")).absolutePath(), name(0));
    EXPECT_EQ(QFileInfo(name(0)).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther), 0);
}

// A request is one short line; a client that sends on without a line end
// is dropped before its bytes pile up, and others are still answered.
TEST(TandemEndpoint, AnEndlessRequestLineIsCutOff)
{
    QTemporaryDir folder;
    TandemEndpoint endpoint;
    ASSERT_TRUE(endpoint.listen(QFile::encodeName(folder.path())));

    QLocalSocket flood;
    flood.connectToServer(endpoint.socketPath());
    ASSERT_TRUE(flood.waitForConnected(5000));
    const QByteArray chunk(64 * 1024, 'x');
    bool dropped = false;
    for (int sent = 0; sent < 64 && !dropped; ++sent) {
        flood.write(chunk);
        flood.flush();
        dropped = WaitUntil([&] { return flood.state() != QLocalSocket::ConnectedState; }, 50);
    }
    EXPECT_TRUE(dropped || WaitUntil([&] { return flood.state() != QLocalSocket::ConnectedState; }, 5000));

    QLocalSocket asker;
    asker.connectToServer(endpoint.socketPath());
    ASSERT_TRUE(asker.waitForConnected(5000));
    asker.write("hello\n");
    ASSERT_TRUE(WaitUntil([&] { return asker.canReadLine(); }, 5000));
    EXPECT_EQ(asker.readLine(), QByteArray("kelvara\n"));
}

} // namespace
