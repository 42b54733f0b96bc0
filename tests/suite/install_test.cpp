/*
 * Installs the build into a temporary prefix with cmake and tests the result as a user would meet
 * it. The InstalledSuite fixture installs once, keeps the prefix and the install's Outcome in
 * static members, and makes each test fail early if the install failed. The tests then look at the
 * file layout, pass the desktop and AppStream files to external validators, and run the installed
 * kelvara until unlatcher closes it.
 */
#include "ProgramRun.h"
#include "tandem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// exitCode remains -1 after a time-out, a crash or a failed start, so a check for 0 also catches a
// tool that is not there.
struct Outcome
{
    int exitCode = -1;
    QString output;
};

Outcome RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess process;
    // Both channels end up in one text, so a failing check shows errors in place among the normal
    // output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Outcome run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    // This is read on every path, so whatever a tool printed before it was killed still reaches
    // the failure message.
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// The suite installed by cmake --install into a staging prefix whose name
// holds a space, once for all tests of this file.
class InstalledSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that TearDownTestSuite decides when the folder goes, not the
        // destruction of statics at program exit.
        s_root = new QTemporaryDir;
        s_prefix = s_root->filePath(QStringLiteral("staging prefix"));
        s_install = RunTool(QStringLiteral("cmake"),
                            {QStringLiteral("--install"), QStringLiteral(KELVARA_TEST_BUILD_DIR),
                             QStringLiteral("--prefix"), s_prefix});
    }
    static void TearDownTestSuite()
    {
        // Destroying the QTemporaryDir deletes the whole staging tree from disk.
        delete s_root;
        s_root = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test reports a list of
    // absent files when the real cause is the install.
    void SetUp() override { ASSERT_EQ(s_install.exitCode, 0) << s_install.output.toStdString(); }

    static QString installed(const QString& path) { return s_prefix + QLatin1Char('/') + path; }

    static inline QTemporaryDir* s_root = nullptr;
    static inline QString s_prefix;
    static inline Outcome s_install;
};

} // namespace

TEST_F(InstalledSuite, LaysOutTheProgramFolderTheLinksAndTheDesktopFiles)
{
    const char* const files[] = {
        "lib/kelvara/kelvara",
        "lib/kelvara/tallyvue",
        "lib/kelvara/unlatcher",
        "lib/kelvara/libtandem.so",
        "lib/kelvara/KELVARA.LNG",
        "lib/kelvara/TALLY.LNG",
        "lib/kelvara/KELVRA01.dat",
        "lib/kelvara/stretch.wav",
        "lib/kelvara/kelvara.png",
        "lib/kelvara/help/Kelvara/index.html",
        "lib/kelvara/help/Vozi/index.html",
        "share/applications/com.veltrix.Kelvara.desktop",
        "share/applications/com.veltrix.Tallyvue.desktop",
        "share/metainfo/com.veltrix.Kelvara.metainfo.xml",
        "share/icons/hicolor/16x16/apps/com.veltrix.Kelvara.png",
        "share/icons/hicolor/48x48/apps/com.veltrix.Kelvara.png",
        "share/icons/hicolor/256x256/apps/com.veltrix.Kelvara.png",
        "share/icons/hicolor/scalable/apps/com.veltrix.Kelvara.svg",
        "etc/xdg/autostart/kelvara-autostart.desktop",
    };
    // isFile follows symbolic links, so a library name that links to an existing file passes,
    // while a dangling link fails.
    for (const char* file : files)
        EXPECT_TRUE(QFileInfo(installed(QLatin1String(file))).isFile()) << file;
    // These two must stay out of an installation, even though klvpack is among the built programs.
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("lib/kelvara/klvpack"))));
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("lib/kelvara/KELVARA.STT"))));

    for (const char* program : {"kelvara", "tallyvue"}) {
        const QFileInfo link(installed(QStringLiteral("bin/") + QLatin1String(program)));
        EXPECT_TRUE(link.isSymLink()) << program;
        // symLinkTarget gives an absolute path even for a relative link, so the check accepts
        // either kind as long as it leads into the staging prefix.
        EXPECT_EQ(link.symLinkTarget(), installed(QStringLiteral("lib/kelvara/") + QLatin1String(program)));
    }
    // A file that cannot be opened yields an empty array, which fails the check below.
    const QByteArray autostart = [] {
        QFile file(installed(QStringLiteral("etc/xdg/autostart/kelvara-autostart.desktop")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The newlines on both sides demand the complete line: "TryExec=kelvara -STARTUP" or an
    // additional argument would not match.
    EXPECT_TRUE(autostart.contains("\nExec=kelvara -STARTUP\n")) << autostart.toStdString();
}

TEST_F(InstalledSuite, DesktopEntriesAndTheAppStreamFilePassTheirValidators)
{
    for (const char* entry :
         {"share/applications/com.veltrix.Kelvara.desktop", "share/applications/com.veltrix.Tallyvue.desktop",
          "etc/xdg/autostart/kelvara-autostart.desktop"}) {
        const Outcome run =
            RunTool(QStringLiteral("desktop-file-validate"), {installed(QLatin1String(entry))});
        EXPECT_EQ(run.exitCode, 0) << entry << ": " << run.output.toStdString();
        // The validator can print warnings and still exit with 0, so silence is required as well.
        EXPECT_TRUE(run.output.trimmed().isEmpty()) << entry << ": " << run.output.toStdString();
    }
    // With --no-net the result does not depend on whether the web addresses in the file can be
    // reached.
    const Outcome run =
        RunTool(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate"), QStringLiteral("--no-net"),
                 installed(QStringLiteral("share/metainfo/com.veltrix.Kelvara.metainfo.xml"))});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

TEST_F(InstalledSuite, TheInstalledKelvaraRunsAndItsUnlatcherClosesIt)
{
    const QString folder = installed(QStringLiteral("lib/kelvara"));
    // Declared before the process, so it is destroyed after it and the folder outlives a kelvara
    // that still writes there.
    QTemporaryDir home;
    QProcess kelvara;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Private configuration and data folders keep the user's own settings out of the run and
    // unchanged by it.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // SDL's dummy driver lets the program run on machines without a sound device.
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    kelvara.setProcessEnvironment(environment);
    // Started through the link in bin, as the autostart entry starts it.
    kelvara.start(installed(QStringLiteral("bin/kelvara")),
                  {QStringLiteral("-DEMO"), QStringLiteral("-STARTUP")});
    ASSERT_TRUE(kelvara.waitForStarted(10000));
    // The folder passed is the real program folder, although the start went through bin. The
    // result is checked with EXPECT, not ASSERT, so that the closing steps below run even when
    // kelvara was not found.
    const bool found = WaitUntil([&] { return fnFindRunningApp(QFile::encodeName(folder)) > 0; }, 20000);
    EXPECT_TRUE(found) << "the installed kelvara did not come up: "
                       << kelvara.readAllStandardError().toStdString();

    // RunTool sets no environment, so unlatcher runs with the test's own and not with the private
    // folders given to kelvara.
    const Outcome unlatcher = RunTool(folder + QStringLiteral("/unlatcher"), {}, 30000);
    EXPECT_EQ(unlatcher.exitCode, 0);
    EXPECT_TRUE(kelvara.waitForFinished(20000)) << "unlatcher did not close it";
    // Keeps a kelvara that did not close from outliving the test.
    if (kelvara.state() != QProcess::NotRunning) {
        kelvara.kill();
        kelvara.waitForFinished();
    }
}
