/*
 * Runs the built unlatcher against real kelvara processes and checks that it closes the one
 * started from its own folder, waits for its end and touches nothing else. Tests work on temporary
 * copies of the program folder, since the folder is what ties the two programs together. A test
 * that needs a running kelvara first waits until fnFindRunningApp finds it, then starts unlatcher
 * and looks at how both processes ended.
 */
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
    // A constructor cannot use ASSERT, so the result of the copy is kept in ok for the test to
    // check before it uses the folder.
    ProgramFolderCopy()
    {
        folder = dir.filePath(QStringLiteral("Kelvara"));
        ok = CopyProgramFolder(BuiltProgramFolder(), folder);
    }
    // Deletes the copy when it goes out of scope. The tests declare the copy before their QProcess
    // objects, so those are destroyed first and no child outlives its folder.
    QTemporaryDir dir;
    QString folder;
    bool ok = false;
};

bool StartSleepingKelvara(QProcess& kelvara, const QString& folder)
{
    StartProgram(kelvara, folder, QStringLiteral("kelvara"), {QStringLiteral("-STARTUP")});
    // A started process is not yet one that can be found by its folder. Without the second wait
    // unlatcher could run too early, find nothing and still exit with 0.
    return kelvara.waitForStarted(10000) &&
           WaitUntil([&] { return fnFindRunningApp(QFile::encodeName(folder)) > 0; }, 20000);
}

// Does nothing for a process that has already ended, so it can be called whatever the outcome was.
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
    // Must come before waitForFinished: that call would give a late kelvara five more seconds, and
    // QProcess reports 0 as the process id once it has seen the end.
    EXPECT_TRUE(ProcessHasEnded(kelvara.processId())) << "kelvara has ended when unlatcher returns";
    ASSERT_TRUE(kelvara.waitForFinished(5000));
    EXPECT_EQ(kelvara.exitCode(), 0);
    EXPECT_TRUE(kelvara.readAllStandardError().contains("asked to close"));
}

TEST(Unlatcher, ReturnsOnlyOnceTheKelvaraHasEndedInEveryState)
{
    const struct
    {
        const char* state;
        QStringList arguments;
        bool askOptions;    // the start-up question "View Options" comes
        bool withStretches; // without any, kelvara says so in a message box
        // Null where no log line is awaited; being found by its folder is then the sign that
        // kelvara is ready.
        const char* shown;  // what kelvara says in its log once it is in that state
    } cases[] = {
        {"asleep in the tray", {QStringLiteral("-STARTUP")}, true, true, nullptr},
        {"asking whether to view the options", {}, true, true, "asking whether to view the options"},
        {"saying there are no stretch files", {}, false, false, "no stretch files"},
        {"running a break", {}, false, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // A fresh copy for each case, because one of them deletes the stretch files.
        ProgramFolderCopy copy;
        ASSERT_TRUE(copy.ok);
        if (!c.withStretches) {
            for (const QString& name : QDir(copy.folder).entryList({QStringLiteral("KELVRA*.dat")}))
                ASSERT_TRUE(QFile::remove(copy.folder + QLatin1Char('/') + name));
        }
        // Settings of its own for each case, reached through XDG_CONFIG_HOME below, so the
        // start-up question depends on the table and not on the account running the test. The
        // digit appended to seven zeros completes the eight-digit dword.
        QTemporaryDir config;
        ASSERT_TRUE(WriteFileBytes(config.filePath(QStringLiteral("Veltrix/Kelvara.reg")),
                                   QByteArray("Windows Registry Editor Version 5.00\r\n\r\n"
                                              "[HKEY_CURRENT_USER\\Software\\Veltrix\\Kelvara]\r\n"
                                              "\"AskOptions\"=dword:0000000") +
                                       (c.askOptions ? "1" : "0") + "\r\n"));
        QProcess kelvara;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Turns on the info messages, which the wait for c.shown reads from standard error.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kelvara.*.info=true"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        kelvara.setProcessEnvironment(env);
        kelvara.start(copy.folder + QStringLiteral("/kelvara"), c.arguments);
        ASSERT_TRUE(kelvara.waitForStarted(10000));
        ASSERT_TRUE(WaitUntil([&] { return fnFindRunningApp(QFile::encodeName(copy.folder)) > 0; }, 20000));
        QByteArray log;
        if (c.shown) {
            // Reading takes the text out of the process, so the pieces are collected in log; a
            // message split over two reads is still found.
            ASSERT_TRUE(
                WaitUntil([&] { return (log += kelvara.readAllStandardError()).contains(c.shown); }, 20000));
        }

        QProcess unlatcher;
        StartProgram(unlatcher, copy.folder, QStringLiteral("unlatcher"));
        ASSERT_TRUE(unlatcher.waitForFinished(30000));
        EXPECT_EQ(unlatcher.exitCode(), 0);
        EXPECT_TRUE(ProcessHasEnded(kelvara.processId())) << "kelvara has ended when unlatcher returns";
        ASSERT_TRUE(kelvara.waitForFinished(5000));
        // Ending by a signal such as the one kill() sends would show as CrashExit.
        EXPECT_EQ(kelvara.exitStatus(), QProcess::NormalExit) << "it closed itself, nobody killed it";
        EXPECT_EQ(kelvara.exitCode(), 0);
        Stop(kelvara);
    }
}

TEST(Unlatcher, WithNoKelvaraRunningExitsZeroAndLeavesTheFolderAlone)
{
    ProgramFolderCopy copy;
    ASSERT_TRUE(copy.ok);
    const QDir folder(copy.folder);
    // Taken before the run and including hidden entries, so a new, removed or renamed entry at the
    // top of the folder shows up in the comparison at the end.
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
    // The wait is meant to time out. It gives a close request sent to the wrong kelvara time to
    // take effect before the state is checked.
    EXPECT_FALSE(kelvara.waitForFinished(1500)) << "the other folder's kelvara keeps running";
    EXPECT_EQ(kelvara.state(), QProcess::Running);
    Stop(kelvara);
}

TEST(Unlatcher, DoesNotStartWithoutTheWindowHelperLibrary)
{
    ProgramFolderCopy copy;
    ASSERT_TRUE(copy.ok);
    // The library is removed from this copy alone. No kelvara is needed, as unlatcher must fail
    // while it is being loaded, with the missing library named on standard error.
    ASSERT_TRUE(QFile::remove(copy.folder + QStringLiteral("/libtandem.so")));
    QProcess unlatcher;
    StartProgram(unlatcher, copy.folder, QStringLiteral("unlatcher"));
    ASSERT_TRUE(unlatcher.waitForFinished(20000)) << unlatcher.errorString().toStdString();
    EXPECT_NE(unlatcher.exitCode(), 0) << "the loader refuses the program";
    EXPECT_TRUE(unlatcher.readAllStandardError().contains("libtandem.so"));
}
