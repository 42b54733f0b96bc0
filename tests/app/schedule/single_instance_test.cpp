/*
 * Starts the built program twice from one copied folder, as real processes, and checks that the
 * second ends by itself while the first runs on and logs the request to come forward.
 */
#include "ProgramRun.h"
#include "TestFolders.h"
#include "tandem.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SingleInstance, SecondCopyBringsTheFirstForwardAndEnds)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Kelvara"));
    ASSERT_TRUE(CopyProgramFolder(BuiltProgramFolder(), folder));

    QProcess first;
    StartProgram(first, folder, QStringLiteral("kelvara"), {QStringLiteral("-STARTUP")});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The second copy may start only once the first can be found by its folder; otherwise it could
    // miss it and stay running.
    ASSERT_TRUE(WaitUntil([&] { return fnFindRunningApp(QFile::encodeName(folder)) > 0; }, 20000));

    QProcess second;
    StartProgram(second, folder, QStringLiteral("kelvara"));
    ASSERT_TRUE(second.waitForFinished(20000)) << "the second copy ends on its own";
    EXPECT_EQ(second.exitCode(), 0);

    QByteArray firstLog;
    EXPECT_TRUE(WaitUntil(
        [&] {
            // Each read drains the pipe, so the pieces are joined in case the message arrives
            // split.
            firstLog += first.readAllStandardError();
            return firstLog.contains("asked to come forward");
        },
        10000));
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy keeps running";
    first.kill();
    first.waitForFinished(5000);
}
