/*
 * Starts the built tallyvue program on an X desktop that the test brings up itself and checks that
 * its windows carry an icon. The program runs from a copy of its folder, keeps its configuration
 * in the same temporary folder, and has its windows looked up by process id.
 */
#include "ProgramRun.h"
#include "TestFolders.h"
#include "X11Desktop.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TallyvueOnADesktop, ItsWindowCarriesTheSuitesIcon)
{
    const QStringList missing = X11Desktop::missingPrograms(false);
    if (!missing.isEmpty())
        GTEST_SKIP() << "not installed: " << missing.join(QStringLiteral(", ")).toStdString();
    X11Desktop desktop;
    ASSERT_TRUE(desktop.start(false)) << desktop.error().toStdString();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Kelvara"));
    ASSERT_TRUE(CopyProgramFolder(BuiltProgramFolder(), folder));

    QProcess tallyvue;
    QProcessEnvironment env = desktop.environment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    tallyvue.setProcessEnvironment(env);
    tallyvue.start(folder + QStringLiteral("/tallyvue"), {});
    ASSERT_TRUE(tallyvue.waitForStarted(10000));
    std::vector<X11Desktop::XWindow> windows;
    EXPECT_TRUE(WaitUntil(
        [&] {
            windows = desktop.managedWindows(tallyvue.processId());
            return !windows.empty();
        },
        20000))
        << "tallyvue's window comes";
    for (X11Desktop::XWindow window : windows)
        EXPECT_TRUE(desktop.hasIcon(window)) << desktop.title(window).toStdString();
    // The process is asked to end first and killed only after five seconds without an exit,
    // because the folder it runs from and the desktop are destroyed after this body.
    tallyvue.terminate();
    if (!tallyvue.waitForFinished(5000)) {
        tallyvue.kill();
        tallyvue.waitForFinished(5000);
    }
}
