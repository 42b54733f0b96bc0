/*
 * Runs the built program against a private session bus, once for each row of a table, and compares
 * what it prints on stderr about idle detection with the expected text. The rows share one bus and
 * one copied program folder, while the fake service and the process are made anew each time. The
 * bus has to be up first, because both the service and the program's environment take its address.
 */
#include "DesktopFakes.h"
#include "ProgramRun.h"
#include "TestFolders.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// kelvara says at start-up, in one line on stderr, where it learns of
// activity: here from a session whose bus offers a desktop service, or
// offers nothing at all.
TEST(IdleSource, StartUpSaysWhichSourceIsInUse)
{
    StoppableSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_FALSE(bus.address().isEmpty());
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Kelvara"));
    ASSERT_TRUE(CopyProgramFolder(BuiltProgramFolder(), folder));

    const struct
    {
        const char* service; // run on the bus; empty: none
        const char* line;
    } table[] = {
        {"gnome",
         "kelvara: idle detection uses GNOME's idle monitor (org.gnome.Mutter.IdleMonitor GetIdletime)"},
        {"screensaver", "kelvara: idle detection uses the screen saver service (org.freedesktop.ScreenSaver "
                        "GetSessionIdleTime)"},
        {"",
         "kelvara: idle detection is off, every moment counts as activity (Wayland: WAYLAND_DISPLAY is not "
         "set; GNOME: org.gnome.Mutter.IdleMonitor is not on the session bus; screen saver: "
         "org.freedesktop.ScreenSaver is not on the session bus; X11: DISPLAY is not set)"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.service);
        FakeIdleService service;
        if (*row.service) {
            ASSERT_TRUE(service.start(bus.address(), QString::fromLatin1(row.service)));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The test may itself run inside a desktop session, and an inherited display would offer
        // the program another source. The last row also expects both variables to be reported as
        // not set.
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        QProcess kelvara;
        kelvara.setProcessEnvironment(env);
        StartProgram(kelvara, folder, QStringLiteral("kelvara"), {QStringLiteral("-STARTUP")});
        ASSERT_TRUE(kelvara.waitForStarted(10000));

        QByteArray log;
        const bool said = WaitUntil(
            [&] {
                // Each read drains the channel and a line may arrive in pieces, so the output is
                // gathered before it is searched.
                log += kelvara.readAllStandardError();
                return log.contains("kelvara: idle detection");
            },
            20000);
        kelvara.kill();
        kelvara.waitForFinished(5000);
        ASSERT_TRUE(said) << log.toStdString();
        QStringList lines;
        for (const QByteArray& line : log.split('\n')) {
            if (line.startsWith("kelvara: idle detection"))
                lines << QString::fromLocal8Bit(line);
        }
        // Comparing the whole list also fails when the line is printed twice.
        EXPECT_EQ(lines, QStringList{QString::fromLatin1(row.line)}) << "one line, naming the source";
    }
}
