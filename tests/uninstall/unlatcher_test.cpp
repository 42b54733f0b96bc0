#include "ProgramRun.h"
#include "TestFolders.h"
#include "tandem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A copy of the built program folder in a folder of its own.
class ProgramFolderCopy
{
public:
    ProgramFolderCopy()
    {
        folder = dir.filePath(QStringLiteral("Kelvara"));
        ok = CopyProgramFolder(BuiltProgramFolder(), folder);
    }
    QTemporaryDir dir;
    QString folder;
    bool ok = false;
};

bool StartSleepingKelvara(QProcess& kelvara, const QString& folder)
{
    StartProgram(kelvara, folder, QStringLiteral("kelvara"), {QStringLiteral("-STARTUP")});
    return kelvara.waitForStarted(10000) &&
           WaitUntil([&] { return fnFindRunningApp(QFile::encodeName(folder)) > 0; }, 20000);
}

void Stop(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

TEST(Unlatcher, ClosesTheKelvaraOfItsFolderAndExitsZero)
{
    ProgramFolderCopy copy;
    ASSERT_TRUE(copy.ok);
    QProcess kelvara;
    ASSERT_TRUE(StartSleepingKelvara(kelvara, copy.folder));

    QProcess unlatcher;
    StartProgram(unlatcher, copy.folder, QStringLiteral("unlatcher"));
    ASSERT_TRUE(unlatcher.waitForFinished(20000)) << unlatcher.errorString().toStdString();
    EXPECT_EQ(unlatcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(unlatcher.exitCode(), 0);
    EXPECT_TRUE(ProcessHasEnded(kelvara.processId())) << "kelvara has ended when unlatcher returns";
    ASSERT_TRUE(kelvara.waitForFinished(5000));
    EXPECT_EQ(kelvara.exitCode(), 0);
    EXPECT_TRUE(kelvara.readAllStandardError().contains("asked to close"));
}

TEST(Unlatcher, WithNoKelvaraRunningExitsZeroAndLeavesTheFolderAlone)
{
    ProgramFolderCopy copy;
    ASSERT_TRUE(copy.ok);
    const QDir folder(copy.folder);
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QProcess unlatcher;
    StartProgram(unlatcher, copy.folder, QStringLiteral("unlatcher"));
    ASSERT_TRUE(unlatcher.waitForFinished(20000)) << unlatcher.errorString().toStdString();
    EXPECT_EQ(unlatcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(unlatcher.exitCode(), 0);
    EXPECT_EQ(unlatcher.readAllStandardOutput(), QByteArray()) << "unlatcher shows nothing";
    EXPECT_EQ(unlatcher.readAllStandardError(), QByteArray()) << "nor does it complain";
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before)
        << "it writes nothing into its folder";
}

TEST(Unlatcher, LeavesAKelvaraOfAnotherFolderRunning)
{
    ProgramFolderCopy mine, other;
    ASSERT_TRUE(mine.ok && other.ok);
    QProcess kelvara;
    ASSERT_TRUE(StartSleepingKelvara(kelvara, other.folder));

    QProcess unlatcher;
    StartProgram(unlatcher, mine.folder, QStringLiteral("unlatcher"));
    ASSERT_TRUE(unlatcher.waitForFinished(20000)) << unlatcher.errorString().toStdString();
    EXPECT_EQ(unlatcher.exitCode(), 0);
    EXPECT_FALSE(kelvara.waitForFinished(1500)) << "the other folder's kelvara keeps running";
    EXPECT_EQ(kelvara.state(), QProcess::Running);
    Stop(kelvara);
}

TEST(Unlatcher, DoesNotStartWithoutTheWindowHelperLibrary)
{
    ProgramFolderCopy copy;
    ASSERT_TRUE(copy.ok);
    ASSERT_TRUE(QFile::remove(copy.folder + QStringLiteral("/libtandem.so")));
    QProcess unlatcher;
    StartProgram(unlatcher, copy.folder, QStringLiteral("unlatcher"));
    ASSERT_TRUE(unlatcher.waitForFinished(20000)) << unlatcher.errorString().toStdString();
    EXPECT_NE(unlatcher.exitCode(), 0) << "the loader refuses the program";
    EXPECT_TRUE(unlatcher.readAllStandardError().contains("libtandem.so"));
}
