/*
 * Checks which idle source a session ends up with, and which one takes over when the current
 * source is lost. The order is Wayland, GNOME, screen saver, X11, and a source that is absent or
 * does not work is passed over. The fixture keeps one bus and one X server for a test and collects
 * the lines the chooser reports, which the tests clear and count at each step. The change to
 * another source happens inside a query, so the source name is read after it.
 */
#include "DesktopFakes.h"
#include "DesktopSession.h"
#include "ProgramRun.h"

#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A session bus and an X server for the whole test; compositors and
// desktop services started as each case needs them.
class DesktopSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_bus.start() || !m_x.start())
            GTEST_SKIP() << "dbus-daemon or Xvfb is not installed";
        ASSERT_FALSE(m_bus.address().isEmpty());
        ASSERT_FALSE(m_x.display().isEmpty());
    }

    // The callback writes to the fixture's list through this, so the probe must not outlive the
    // fixture. The 5000 ms is the tick handed to the candidates.
    std::unique_ptr<ChosenInputProbe> choose(const DesktopSession& session)
    {
        return std::make_unique<ChosenInputProbe>(InputProbeCandidates(session, 5000ms),
                                                  [this](const QString& line) { m_said << line; });
    }

    bool nameIsGone(const QString& name)
    {
        QDBusConnection watcher = m_bus.connect();
        return WaitUntil([&] { return !watcher.interface()->isServiceRegistered(name); }, 5000);
    }

    StoppableSessionBus m_bus;
    TestXServer m_x;
    // Holds what was reported since the last clear, so a count speaks for one step only.
    QStringList m_said;
};

// These must equal the names the fake service registers; with any other name, waiting for it to go
// would succeed at once and prove nothing.
const QString kGnome = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

TEST_F(DesktopSessionTest, SourcesAreTriedInOrderOfWhatTheSessionOffers)
{
    enum Offer
    {
        None,
        Working,
        Lacking // a compositor without the idle notifier; a service that answers with an error
    };
    // Each row names the source that must win. In the second row the compositor lacks the
    // notifier, so GNOME is next; in the fifth both services run, but the session is given no bus,
    // so X11 is left. An empty name means that nothing can be used.
    const struct
    {
        Offer wayland, gnome, screenSaver;
        bool bus, x11;
        const char* chosen;
    } table[] = {
        {Working, Working, Working, true, true, "Wayland"},
        {Lacking, Working, Working, true, true, "GNOME"},
        {None, Lacking, Working, true, true, "screen saver"},
        {None, None, Lacking, true, true, "X11"},
        {None, Working, Working, false, true, "X11"},
        {Lacking, None, None, true, false, ""},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.chosen);
        m_said.clear();
        // The fakes are local to the loop body, so each row starts with fresh ones.
        FakeCompositor compositor;
        FakeIdleService gnome, screenSaver;
        DesktopSession session;
        if (row.wayland != None) {
            ASSERT_TRUE(compositor.start(row.wayland == Lacking ? QStringList{QStringLiteral("--no-notifier")}
                                                                : QStringList{}));
            session.waylandDisplay = compositor.socketPath();
        }
        if (row.gnome != None) {
            ASSERT_TRUE(gnome.start(m_bus.address(), QStringLiteral("gnome")));
            // The error is set before the probe is chosen, so the service is on the bus but
            // already fails when it is opened.
            if (row.gnome == Lacking) {
                ASSERT_TRUE(gnome.command(QStringLiteral("error")));
            }
        }
        if (row.screenSaver != None) {
            ASSERT_TRUE(screenSaver.start(m_bus.address(), QStringLiteral("screensaver")));
            if (row.screenSaver == Lacking) {
                ASSERT_TRUE(screenSaver.command(QStringLiteral("error")));
            }
        }
        // Without this the session keeps its own default bus, even though the fakes may be running
        // on the test's bus.
        if (row.bus)
            session.bus = m_bus.connect();
        if (row.x11)
            session.x11Display = m_x.display();

        auto probe = choose(session);
        EXPECT_EQ(probe->sourceName(), QString::fromLatin1(row.chosen));
        // One line for the whole choice: sources that were passed over get no line of their own.
        ASSERT_EQ(m_said.size(), 1);
        // An empty string starts with its terminating zero, so this is false for the row without a
        // source.
        if (*row.chosen) {
            EXPECT_TRUE(m_said[0].startsWith(QLatin1String("kelvara: idle detection uses ")))
                << m_said[0].toStdString();
            EXPECT_TRUE(probe->inputSinceLastQuery().has_value());
        } else {
            EXPECT_EQ(m_said[0],
                      QStringLiteral("kelvara: idle detection is off, every moment counts as activity "
                                     "(Wayland: the compositor does not offer ext-idle-notify-v1; "
                                     "GNOME: org.gnome.Mutter.IdleMonitor is not on the session bus; "
                                     "screen saver: org.freedesktop.ScreenSaver is not on the session "
                                     "bus; X11: DISPLAY is not set)"));
        }

        // The probe goes first, while its service still runs. Both names must then be free, or the
        // next row's fake could not register, or a row without that service would still find the
        // old one.
        probe.reset();
        gnome.stop();
        screenSaver.stop();
        ASSERT_TRUE(nameIsGone(kGnome));
        ASSERT_TRUE(nameIsGone(kScreenSaver));
    }
}

TEST_F(DesktopSessionTest, SourceThatDisappearsWhileRunningGivesWayToTheNext)
{
    FakeCompositor compositor;
    FakeIdleService gnome, screenSaver;
    ASSERT_TRUE(compositor.start());
    ASSERT_TRUE(gnome.start(m_bus.address(), QStringLiteral("gnome")));
    ASSERT_TRUE(screenSaver.start(m_bus.address(), QStringLiteral("screensaver")));
    // The values are the Wayland socket, the bus and the X display, so all four sources are on
    // offer at the start.
    auto probe = choose({compositor.socketPath(), m_bus.connect(), m_x.display()});
    ASSERT_EQ(probe->sourceName(), QStringLiteral("Wayland"));
    ASSERT_TRUE(probe->inputSinceLastQuery().has_value());

    const struct
    {
        // The steps build on each other: each takes away the source that the step before left in
        // use, so their order must follow the order of preference.
        std::function<void()> disappear;
        const char* next;
    } steps[] = {
        {[&] { ASSERT_TRUE(compositor.command(QStringLiteral("close"))); }, "GNOME"},
        {[&] {
             // Here the process lives on without its name, while the screen saver below is stopped
             // altogether; either way must count as a loss.
             ASSERT_TRUE(gnome.command(QStringLiteral("leave")));
             ASSERT_TRUE(nameIsGone(kGnome));
         },
         "screen saver"},
        {[&] {
             screenSaver.stop();
             ASSERT_TRUE(nameIsGone(kScreenSaver));
         },
         "X11"},
        {[&] { m_x.stop(); }, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.next);
        // An ASSERT that fails inside the lambda only leaves the lambda, so the wrapper is needed
        // to stop the test.
        ASSERT_NO_FATAL_FAILURE(step.disappear());
        m_said.clear();
        // A single query has to notice the loss and move on to the next source.
        const std::optional<bool> input = probe->inputSinceLastQuery();
        EXPECT_EQ(probe->sourceName(), QString::fromLatin1(step.next));
        // The loss and the new choice are reported as two lines, in that order.
        ASSERT_EQ(m_said.size(), 2) << m_said.join('\n').toStdString();
        EXPECT_TRUE(m_said[0].startsWith(QLatin1String("kelvara: idle detection lost ")))
            << m_said[0].toStdString();
        if (*step.next) {
            EXPECT_TRUE(m_said[1].startsWith(QLatin1String("kelvara: idle detection uses ")))
                << m_said[1].toStdString();
        } else {
            EXPECT_TRUE(m_said[1].startsWith(QLatin1String("kelvara: idle detection is off")))
                << m_said[1].toStdString();
            // With no source left the answer is true instead of empty, so the user is not taken
            // for idle.
            EXPECT_EQ(input, true);
        }
    }
}
