/*
 * Checks that a signal asking the program to end becomes an orderly exit, first with the watcher
 * inside the test process, then with the built program run as a child. Both tests loop over
 * TerminationSignals::kSignals, so a signal added there is exercised here too. The first raises
 * the signal in its own process and waits in the event loop; the second gives each child its own
 * program, temp and config folders and judges it by its exit state, its log and the files it
 * leaves.
 */
#include "ProgramRun.h"
#include "TerminationSignals.h"
#include "TestFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Used only to label failures: a signal in kSignals without a case here is still tested, but
// traced as "?".
const char* SignalName(int number)
{
    switch (number) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "?";
    }
}

// The extracted clips in a folder.
QStringList ClipsIn(const QString& folder)
{
    // A folder that does not exist also gives an empty list, so an empty result means something
    // only once the folder has been made.
    return QDir(folder).entryList({QStringLiteral("KLV*.Avi")}, QDir::Files);
}

} // namespace

TEST(TerminationSignals, EachSignalToEndArrivesInTheEventLoopAndTheOldHandlerComesBack)
{
    for (const int number : TerminationSignals::kSignals) {
        SCOPED_TRACE(SignalName(number));
        // The struct keyword is needed because sigaction is also the name of a function. The call
        // below passes no new action, so it only reads the current one.
        struct sigaction before
        {
        };
        ::sigaction(number, nullptr, &before);
        {
            // This block bounds the watcher's life: its destructor has to run before the handler
            // is read again and compared with the one noted above.
            TerminationSignals watcher;
            ASSERT_TRUE(watcher.isWatching());
            std::vector<int> received;
            QObject::connect(&watcher, &TerminationSignals::received, [&](int n) { received.push_back(n); });
            // raise() returns only after the handler has run in this thread, so an empty list on
            // the next line shows that the signal was put off until the event loop runs.
            ASSERT_EQ(::raise(number), 0);
            EXPECT_TRUE(received.empty()) << "nothing happens inside the handler";
            EXPECT_TRUE(WaitUntil([&] { return !received.empty(); }, 5000));
            EXPECT_EQ(received, std::vector<int>{number});
        }
        struct sigaction after
        {
        };
        ::sigaction(number, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}

TEST(TerminationSignals, KelvaraEndsCleanlyWithItsClipRemovedAndItsSettingsSaved)
{
    for (const int number : TerminationSignals::kSignals) {
        SCOPED_TRACE(SignalName(number));
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Kelvara"));
        const QString temp = dir.filePath(QStringLiteral("tmp"));
        const QString config = dir.filePath(QStringLiteral("config"));
        const QString settings = config + QStringLiteral("/Veltrix/Kelvara.reg");
        ASSERT_TRUE(CopyProgramFolder(BuiltProgramFolder(), folder));
        ASSERT_TRUE(QDir().mkpath(temp));
        // No start-up question: the first break begins at once and extracts its clip.
        ASSERT_TRUE(WriteFileBytes(settings, "Windows Registry Editor Version 5.00\r\n\r\n"
                                             "[HKEY_CURRENT_USER\\Software\\Veltrix\\Kelvara]\r\n"
                                             "\"AskOptions\"=dword:00000000\r\n"
                                             "\"ShowCountdown\"=dword:00000001\r\n"));

        QProcess kelvara;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temp);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        // Turns on the info messages of the kelvara categories, which the check of standard error
        // below relies on.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kelvara.*.info=true"));
        kelvara.setProcessEnvironment(env);
        kelvara.setWorkingDirectory(folder);
        kelvara.start(folder + QStringLiteral("/kelvara"), {});
        ASSERT_TRUE(kelvara.waitForStarted(10000));
        // Waiting for the clip shows that the break has begun. Without it, the check for an empty
        // temp folder at the end could pass because nothing had been extracted yet.
        ASSERT_TRUE(WaitUntil([&] { return !ClipsIn(temp).isEmpty(); }, 20000)) << "the break's clip";
        // With the planted file gone, a settings file found after the exit can only have been
        // written by the program since.
        ASSERT_TRUE(QFile::remove(settings));

        ASSERT_EQ(::kill(static_cast<pid_t>(kelvara.processId()), number), 0);
        ASSERT_TRUE(kelvara.waitForFinished(20000));
        // QProcess reports a child killed by a signal as CrashExit, so NormalExit tells an exit of
        // the program's own from the signal's default effect.
        EXPECT_EQ(kelvara.exitStatus(), QProcess::NormalExit) << "ended through the quit path, not killed";
        EXPECT_EQ(kelvara.exitCode(), 0);
        EXPECT_TRUE(kelvara.readAllStandardError().contains("asked to end by signal"));
        EXPECT_TRUE(ClipsIn(temp).isEmpty()) << qPrintable(ClipsIn(temp).join(' '));
        EXPECT_TRUE(QFileInfo::exists(settings)) << "the settings were saved as the program ended";
    }
}
