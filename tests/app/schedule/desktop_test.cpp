// Kelvara as a user sees it: the built program on a desktop of the test's
// own (an X server, the openbox window manager and a tray), driven with the
// mouse and keyboard through xdotool. The loops repeat what once went wrong
// only now and then, and print what they saw.
#include "ProgramRun.h"
#include "StatFileReader.h"
#include "TestFolders.h"
#include "X11Desktop.h"
#include "tandem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <utility>
#include <vector>

namespace {

using XWindow = X11Desktop::XWindow;
using SettingValues = std::vector<std::pair<const char*, int>>;

class KelvaraOnADesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QStringList missing = X11Desktop::missingPrograms(true);
        if (!missing.isEmpty())
            GTEST_SKIP() << "not installed: " << missing.join(QStringLiteral(", ")).toStdString();
        ASSERT_TRUE(m_desktop.start(true)) << m_desktop.error().toStdString();
        ASSERT_TRUE(CopyProgramFolder(BuiltProgramFolder(), folder()));
    }

    void TearDown() override { stopKelvara(); }

    QString folder() const { return m_dir.filePath(QStringLiteral("Kelvara")); }
    QString tempFolder() const { return m_dir.filePath(QStringLiteral("tmp")); }

    // Starts kelvara with a settings store of those values (the rest take
    // their defaults) and a temporary folder of its own.
    void startKelvara(const QStringList& arguments, const SettingValues& values)
    {
        QByteArray settings = "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Veltrix\\Kelvara]\r\n";
        for (const auto& [name, value] : values)
            settings += QByteArray("\"") + name +
                        "\"=dword:" + QByteArray::number(value, 16).rightJustified(8, '0') + "\r\n";
        const QString config = m_dir.filePath(QStringLiteral("config"));
        ASSERT_TRUE(WriteFileBytes(config + QStringLiteral("/Veltrix/Kelvara.reg"), settings));
        QDir(tempFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(tempFolder()));

        QProcessEnvironment env = m_desktop.environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("TMPDIR"), tempFolder());
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        // Its own temporary folder must not move the socket this test finds
        // kelvara by, which lies in the runtime folder or else in the
        // temporary folder.
        if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR")))
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir::tempPath());
        m_kelvara.setProcessEnvironment(env);
        m_kelvara.setWorkingDirectory(folder());
        m_kelvara.start(folder() + QStringLiteral("/kelvara"), arguments);
        ASSERT_TRUE(m_kelvara.waitForStarted(10000));
        ASSERT_TRUE(WaitUntil([&] { return fnFindRunningApp(QFile::encodeName(folder())) > 0; }, 20000));
    }

    void stopKelvara()
    {
        if (m_kelvara.state() == QProcess::NotRunning)
            return;
        m_kelvara.terminate();
        if (!m_kelvara.waitForFinished(10000)) {
            m_kelvara.kill();
            m_kelvara.waitForFinished(5000);
        }
    }

    // The window of that role once the window manager shows it, or 0.
    XWindow waitForWindow(const char* role, int timeoutMs)
    {
        XWindow found = 0;
        WaitUntil(
            [&] {
                for (XWindow w : m_desktop.managedWindows(m_kelvara.processId(), role)) {
                    if (m_desktop.isViewable(w))
                        found = w;
                }
                return found != 0;
            },
            timeoutMs);
        return found;
    }

    // True when the main window comes, raised and active, within the time.
    bool mainWindowShownAndActive(int timeoutMs)
    {
        return WaitUntil(
            [&] {
                const XWindow main = visibleWindow("frmMainMenu");
                return main != 0 && m_desktop.activeWindow() == main;
            },
            timeoutMs);
    }

    XWindow visibleWindow(const char* role)
    {
        for (XWindow w : m_desktop.managedWindows(m_kelvara.processId(), role)) {
            if (m_desktop.isViewable(w))
                return w;
        }
        return 0;
    }

    // The icon in the tray: the small window of kelvara the tray shows, once
    // the tray has taken it in; 0 when it does not come.
    XWindow trayIcon()
    {
        XWindow icon = 0;
        WaitUntil(
            [&] {
                for (XWindow w : m_desktop.viewableWindows(m_kelvara.processId())) {
                    const QRect place = m_desktop.geometry(w);
                    if (place.width() <= 48 && place.height() <= 48)
                        icon = w;
                }
                return icon != 0;
            },
            10000);
        return icon;
    }

    bool click(XWindow window, int x, int y, int button = 1)
    {
        const QRect place = m_desktop.geometry(window);
        return m_desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                  QString::number(place.x() + x), QString::number(place.y() + y),
                                  QStringLiteral("click"), QString::number(button)});
    }

    bool keys(const QStringList& names)
    {
        return m_desktop.xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} +
                                 names);
    }

    // "End this Session": back to the tray. A main window that did not come
    // is fetched first by starting kelvara a second time.
    void endTheBreak()
    {
        XWindow main = visibleWindow("frmMainMenu");
        if (!main) {
            QProcess second;
            second.setProcessEnvironment(m_kelvara.processEnvironment());
            second.start(folder() + QStringLiteral("/kelvara"), {});
            second.waitForFinished(10000);
            main = waitForWindow("frmMainMenu", 5000);
        }
        ASSERT_NE(main, 0u) << "the main window can be fetched";
        m_desktop.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(main)});
        keys({QStringLiteral("alt+s")});
        ASSERT_TRUE(WaitUntil([&] { return visibleWindow("frmMainMenu") == 0; }, 5000));
        // Somebody is at the desk, so the next reminder is not skipped.
        m_desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("300")});
        m_desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("310"), QStringLiteral("305")});
    }

    std::vector<int16_t> recordedActions() const
    {
        std::vector<int16_t> actions;
        StatFileReader reader(folder() + QStringLiteral("/KELVARA.STT"));
        StatRecord record;
        if (reader.open()) {
            while (reader.next(record))
                actions.push_back(record.Action);
        }
        return actions;
    }

    QTemporaryDir m_dir;
    X11Desktop m_desktop;
    QProcess m_kelvara;
};

// How often a loop repeats: the count given, or KELVARA_DESKTOP_ROUNDS for a
// longer hunt after something that goes wrong only now and then.
int Rounds(int usual)
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("KELVARA_DESKTOP_ROUNDS", &ok);
    return ok && asked > 0 ? asked : usual;
}

// Settings for quick reminders that stay quiet.
SettingValues DemoSettings(int stretchNowPos)
{
    return {{"AskOptions", 0},    {"StretchNowPos", stretchNowPos},
            {"ShowCountdown", 1}, {"WarningSound", 0},
            {"Sound", 0},         {"ShowMessages", 0}};
}

} // namespace

TEST_F(KelvaraOnADesktop, StartedAsleepItGoesToSleepEveryTime)
{
    const int kStarts = Rounds(8);
    int asleep = 0, mainShown = 0, breaks = 0;
    const auto breakRan = [&] {
        return !QDir(tempFolder()).entryList({QStringLiteral("KLV*.Avi")}, QDir::Files).isEmpty();
    };
    for (int i = 0; i < kStarts; ++i) {
        startKelvara({QStringLiteral("-STARTUP")}, DemoSettings(1));
        // Asleep, the next-break window shows; a break that starts instead
        // extracts its clip. Then watch for a while.
        WaitUntil([&] { return visibleWindow("frmNextBreak") != 0 || breakRan(); }, 20000);
        bool shown = false;
        for (int k = 0; k < 30; ++k) {
            shown = shown || visibleWindow("frmMainMenu") != 0;
            QThread::msleep(50);
        }
        const bool ran = breakRan();
        const bool sleeping = visibleWindow("frmNextBreak") != 0;
        mainShown += shown;
        breaks += ran;
        asleep += sleeping && !shown && !ran;
        EXPECT_TRUE(sleeping && !shown && !ran) << "start " << i;
        stopKelvara();
    }
    std::cout << "-STARTUP under openbox: " << kStarts << " starts, asleep in " << asleep
              << ", main window on screen in " << mainShown << ", a break ran (hidden or not) in " << breaks
              << "\n";
}

TEST_F(KelvaraOnADesktop, EveryBegunReminderShowsTheMainWindowRaisedAndActive)
{
    const int kBegins = Rounds(3);
    startKelvara({QStringLiteral("-STARTUP"), QStringLiteral("-DEMO")}, DemoSettings(1));
    int shown = 0;
    for (int i = 0; i < kBegins; ++i) {
        const XWindow reminder = waitForWindow("frmControl", 40000);
        ASSERT_NE(reminder, 0u) << "reminder " << i;
        switch (i % 3) {
        case 0: { // the mouse on "Begin Stretch", the left button of the upper row
            const QRect place = m_desktop.geometry(reminder);
            ASSERT_TRUE(click(reminder, place.width() * 31 / 100, place.height() * 46 / 100));
            break;
        }
        case 1: // Alt+B, the reminder having the focus
            // The window manager gives it the focus a moment after mapping it.
            ASSERT_TRUE(WaitUntil([&] { return m_desktop.activeWindow() == reminder; }, 3000));
            ASSERT_TRUE(keys({QStringLiteral("alt+b")}));
            break;
        default: // in demonstration mode the countdown begins the break by itself
            break;
        }
        const bool ok = mainWindowShownAndActive(i % 3 == 2 ? 15000 : 4000);
        shown += ok;
        EXPECT_TRUE(ok) << "begin " << i;
        endTheBreak();
    }
    std::cout << "Begin Stretch under openbox: " << kBegins
              << " begins tried, main window shown raised and active in " << shown << "\n";
    EXPECT_EQ(recordedActions(), std::vector<int16_t>(kBegins, 1));
}

TEST_F(KelvaraOnADesktop, OpeningKelvaraFromTheTrayShowsTheMainWindowEveryTime)
{
    const int kOpens = Rounds(8);
    startKelvara({QStringLiteral("-STARTUP")}, DemoSettings(1));
    ASSERT_NE(waitForWindow("frmNextBreak", 20000), 0u);
    int shown = 0;
    for (int i = 0; i < kOpens; ++i) {
        const XWindow icon = trayIcon();
        ASSERT_NE(icon, 0u);
        ASSERT_TRUE(click(icon, 8, 8));
        const bool ok = mainWindowShownAndActive(4000);
        shown += ok;
        EXPECT_TRUE(ok) << "open " << i;
        EXPECT_EQ(visibleWindow("frmNextBreak"), 0u) << "the next-break window is for sleeping only";
        endTheBreak();
        EXPECT_NE(waitForWindow("frmNextBreak", 5000), 0u) << "asleep again";
    }
    std::cout << "Open from the tray under openbox: " << kOpens
              << " opens, main window shown raised and active in " << shown << "\n";
}

TEST_F(KelvaraOnADesktop, TheTrayMenuOpensWhileAReminderWaitsAndOpeningBeginsTheBreak)
{
    startKelvara({QStringLiteral("-STARTUP"), QStringLiteral("-DEMO")}, DemoSettings(2));
    const XWindow reminder = waitForWindow("frmControlSmall", 40000);
    ASSERT_NE(reminder, 0u);
    const XWindow icon = trayIcon();
    ASSERT_NE(icon, 0u);
    const size_t before = m_desktop.viewableWindows(m_kelvara.processId()).size();
    ASSERT_TRUE(click(icon, 8, 8, 3));
    ASSERT_TRUE(
        WaitUntil([&] { return m_desktop.viewableWindows(m_kelvara.processId()).size() > before; }, 3000))
        << "the menu pops up while the reminder waits";
    ASSERT_TRUE(keys({QStringLiteral("Down"), QStringLiteral("Return")})); // "Open Kelvara"
    EXPECT_TRUE(mainWindowShownAndActive(4000));
    EXPECT_FALSE(m_desktop.isViewable(reminder)) << "the reminder was answered";
    EXPECT_EQ(recordedActions(), std::vector<int16_t>{1}) << "answered Begin Stretch";

    // Nothing is carried out again later.
    QThread::msleep(1500);
    EXPECT_NE(visibleWindow("frmMainMenu"), 0u);
    EXPECT_EQ(recordedActions(), std::vector<int16_t>{1});
}

TEST_F(KelvaraOnADesktop, RemindersHaveAFixedFrameAboveOtherWindowsAndEveryWindowTheSuitesIcon)
{
    for (const auto& [position, role] : {std::pair{1, "frmControl"}, std::pair{2, "frmControlSmall"}}) {
        SCOPED_TRACE(role);
        startKelvara({QStringLiteral("-STARTUP"), QStringLiteral("-DEMO")}, DemoSettings(position));
        const XWindow nextBreak = waitForWindow("frmNextBreak", 20000);
        ASSERT_NE(nextBreak, 0u);
        EXPECT_TRUE(m_desktop.hasIcon(nextBreak)) << "the next-break window";

        const XWindow reminder = waitForWindow(role, 40000);
        ASSERT_NE(reminder, 0u);
        const QByteArrayList actions = m_desktop.atomNames(reminder, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE")) << actions.join(' ').constData();
        for (const char* offered : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                    "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
            EXPECT_FALSE(actions.contains(offered)) << offered;
        EXPECT_TRUE(m_desktop.atomNames(reminder, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"));
        EXPECT_TRUE(m_desktop.hasIcon(reminder)) << "the reminder";

        keys({QStringLiteral("alt+b")});
        const XWindow main = waitForWindow("frmMainMenu", 5000);
        ASSERT_NE(main, 0u);
        EXPECT_TRUE(m_desktop.hasIcon(main)) << "the main window";
        stopKelvara();
    }
}
