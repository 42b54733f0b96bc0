/*
 * Runs the D-Bus idle probe against a fake desktop service on a private bus, once for each service
 * kind in the parameter lists. A test steers the fake with text commands between two calls on the
 * probe, so what it sees depends on the order of command, pause and query. The probe turns idle
 * times into a yes or no about input, or into no answer when the service fails. A fake that leaves
 * the bus has to be waited for, because its name can outlast the command that ends it.
 */
#include "DBusIdleProbe.h"
#include "DesktopFakes.h"
#include "ProgramRun.h"

#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>

using namespace std::chrono_literals;

namespace {

// The two fields have to fit together: the fake registers its bus name by kind, and the probe
// looks for the name that the function returns.
struct ServiceCase
{
    const char* kind; // of the fake service
    DBusIdleService (*service)();
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ServiceCase. Without it a failure would print the bytes of the struct.
void PrintTo(const ServiceCase& c, std::ostream* os)
{
    *os << c.kind;
}

// The same behaviour from GNOME's idle monitor and the screen saver
// service, each a fake on a private session bus.
class DBusIdleProbeTest : public ::testing::TestWithParam<ServiceCase>
{
protected:
    void SetUp() override
    {
        // The skip returns from SetUp, so a missing daemon does not count as a failure, while one
        // that starts without giving an address does.
        if (!m_bus.start())
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_FALSE(m_bus.address().isEmpty()) << "no session bus could be started";
        ASSERT_TRUE(m_service.start(m_bus.address(), QString::fromLatin1(GetParam().kind)));
    }

    // Waits until the service's bus name has no owner any more.
    bool nameIsGone()
    {
        // A connection of its own keeps the answer independent of any probe. The result is false
        // when the name still has an owner after 5 s.
        QDBusConnection watcher = m_bus.connect();
        return WaitUntil(
            [&] { return !watcher.interface()->isServiceRegistered(GetParam().service().service); }, 5000);
    }

    // Ends the running fake and starts a fresh one.
    void restartService()
    {
        m_service.stop();
        // The fake ends at once if it cannot register its name, so the old owner must be off the
        // bus first.
        ASSERT_TRUE(nameIsGone());
        ASSERT_TRUE(m_service.start(m_bus.address(), QString::fromLatin1(GetParam().kind)));
    }

    // Makes the service misbehave; once it left the bus, the bus knows.
    void misbehave(const char* command)
    {
        ASSERT_TRUE(m_service.command(QString::fromLatin1(command)));
        // The fake says "ok" to "quit" while its event loop is still to end, so the name may still
        // be owned at that point. The other two misbehaviours keep the name, and waiting for it to
        // go would fail.
        if (std::strcmp(command, "leave") == 0 || std::strcmp(command, "quit") == 0) {
            ASSERT_TRUE(nameIsGone());
        }
    }

    // Each probe gets a fresh connection and waits 200 ms for an answer. The reason is handed on
    // whether or not the opening worked.
    std::unique_ptr<DBusIdleProbe> open(QString* why = nullptr)
    {
        QString whyNot;
        auto probe = DBusIdleProbe::open(m_bus.connect(), GetParam().service(), 200ms, whyNot);
        if (why)
            *why = whyNot;
        return probe;
    }

    // Members are destroyed in reverse order, so the fake goes before the bus it is connected to.
    StoppableSessionBus m_bus;
    FakeIdleService m_service;
};

} // namespace

TEST_P(DBusIdleProbeTest, IdleTimeShorterThanTheTimeSinceTheLastReadingIsInput)
{
    ASSERT_TRUE(m_service.command(QStringLiteral("idle 60000")));
    auto probe = open();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->description().contains(GetParam().service().service));

    const std::optional<std::chrono::milliseconds> idle = probe->idleTime();
    ASSERT_TRUE(idle.has_value());
    // The fake adds the time since the command to the 60000 ms, so the value cannot be lower; the
    // 10 s above leave room for a slow machine.
    EXPECT_GE(idle->count(), 60000);
    EXPECT_LT(idle->count(), 70000);

    QThread::msleep(100);
    EXPECT_EQ(probe->inputSinceLastQuery(), false) << "idle for a minute";
    ASSERT_TRUE(m_service.command(QStringLiteral("idle 0"))); // a key, now
    QThread::msleep(100);
    // The key came after the last reading, so the idle time of about 100 ms is shorter than the
    // time since that reading. At the next query idle has grown to about 200 ms with only about
    // 100 ms gone by, which means no input.
    EXPECT_EQ(probe->inputSinceLastQuery(), true);
    QThread::msleep(100);
    EXPECT_EQ(probe->inputSinceLastQuery(), false) << "nothing since";
}

TEST_P(DBusIdleProbeTest, InputBetweenUnansweredQueriesIsNotLost)
{
    auto probe = open();
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(m_service.command(QStringLiteral("silent")));
    EXPECT_EQ(probe->inputSinceLastQuery(), std::nullopt);
    ASSERT_TRUE(m_service.command(QStringLiteral("idle 0")));
    // By the query below the idle time is about 300 ms, but the last answered reading lies at
    // least 500 ms back: the 200 ms time-out and this pause. The unanswered query must not count
    // as a reading.
    QThread::msleep(300);
    ASSERT_TRUE(m_service.command(QStringLiteral("answer")));
    EXPECT_EQ(probe->inputSinceLastQuery(), true) << "the input came after the last answered reading";
    EXPECT_TRUE(probe->isAlive()) << "one unanswered call is not a loss";
}

// What a service may do wrong, at start and while kelvara runs.
struct Misbehaviour
{
    const char* command;
    const char* reasonContains;
};

// A fixture class of its own lets these tests be instantiated with their own list of services.
class DBusIdleProbeFailureTest : public DBusIdleProbeTest
{
protected:
    // The first text is part of the error name that the fake sends. "leave" drops the name while
    // the process lives on and "quit" ends the process, yet both must give the same reason.
    static constexpr Misbehaviour cases[] = {
        {"error", "NotSupported"},
        {"wrongtype", "instead of"},
        {"leave", "not on the session bus"},
        {"quit", "not on the session bus"},
    };
};

TEST_P(DBusIdleProbeFailureTest, ServiceThatMisbehavesIsNotOpened)
{
    for (const Misbehaviour& c : cases) {
        SCOPED_TRACE(c.command);
        // A failed ASSERT in a helper only returns from that helper; the wrapper makes it end the
        // test as well.
        ASSERT_NO_FATAL_FAILURE(restartService());
        ASSERT_NO_FATAL_FAILURE(misbehave(c.command));
        QString why;
        EXPECT_EQ(open(&why), nullptr);
        EXPECT_TRUE(why.contains(QLatin1String(c.reasonContains))) << why.toStdString();
    }
}

TEST_P(DBusIdleProbeFailureTest, ServiceThatMisbehavesWhileRunningIsLost)
{
    for (const Misbehaviour& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_NO_FATAL_FAILURE(restartService());
        auto probe = open();
        ASSERT_NE(probe, nullptr);
        // One answered query first, so that the missing answer below can only come from the
        // misbehaviour.
        EXPECT_TRUE(probe->inputSinceLastQuery().has_value());
        ASSERT_NO_FATAL_FAILURE(misbehave(c.command));
        EXPECT_EQ(probe->inputSinceLastQuery(), std::nullopt);
        EXPECT_FALSE(probe->isAlive());
        EXPECT_TRUE(probe->lossReason().contains(QLatin1String(c.reasonContains)))
            << probe->lossReason().toStdString();
    }
}

// The D-Bus default would wait 25 s for an answer; the probe gives up after
// its short time-out, so a silent service never holds up a 5 s tick.
TEST_P(DBusIdleProbeTest, SilentServiceIsGivenUpQuickly)
{
    ASSERT_TRUE(m_service.command(QStringLiteral("silent")));
    QElapsedTimer taken;
    taken.start();
    QString why;
    EXPECT_EQ(open(&why), nullptr);
    EXPECT_TRUE(why.contains(QLatin1String("no answer"))) << why.toStdString();
    EXPECT_LT(taken.elapsed(), 5000) << "given up within the tick, not after the bus default of 25 s";

    // Opening needs an answer, so the service works again until the probe exists and only then
    // falls silent.
    ASSERT_TRUE(m_service.command(QStringLiteral("answer")));
    auto probe = open();
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(m_service.command(QStringLiteral("silent")));
    // The probe is checked before each query and must be lost only after the last one. With a
    // limit of 3 it would be alive before queries 1, 2 and 3 and lost after the third.
    for (int i = 1; i <= DBusIdleProbe::MaxTimeoutsInARow; ++i) {
        EXPECT_TRUE(probe->isAlive()) << "after " << i - 1 << " unanswered";
        taken.restart();
        EXPECT_EQ(probe->inputSinceLastQuery(), std::nullopt);
        EXPECT_LT(taken.elapsed(), 5000);
    }
    EXPECT_FALSE(probe->isAlive());
    EXPECT_TRUE(probe->lossReason().contains(QLatin1String("no answer")));
}

TEST_P(DBusIdleProbeTest, WithoutABusOrServiceNothingOpens)
{
    QString why;
    // A QDBusConnection made from a name that was never connected is simply not connected, which
    // stands for a session without a bus.
    EXPECT_EQ(DBusIdleProbe::open(QDBusConnection(QStringLiteral("no such connection")), GetParam().service(),
                                  200ms, why),
              nullptr);
    EXPECT_EQ(why, QStringLiteral("no session bus"));
    m_service.stop();
    ASSERT_TRUE(nameIsGone());
    EXPECT_EQ(open(&why), nullptr);
    EXPECT_TRUE(why.contains(QLatin1String("not on the session bus"))) << why.toStdString();
}

// Both screen saver cases use the same description while the fake serves a different object path
// in each, so the probe has to find either path.
INSTANTIATE_TEST_SUITE_P(Services, DBusIdleProbeTest,
                         ::testing::Values(ServiceCase{"gnome", &GnomeIdleMonitor},
                                           ServiceCase{"screensaver", &FreedesktopScreenSaver},
                                           ServiceCase{"screensaver-old-path", &FreedesktopScreenSaver}),
                         [](const auto& info) {
                             std::string name = info.param.kind;
                             // GoogleTest allows no hyphen in a parameter name, so
                             // "screensaver-old-path" becomes "screensaveroldpath".
                             std::erase(name, '-');
                             return name;
                         });
INSTANTIATE_TEST_SUITE_P(Services, DBusIdleProbeFailureTest,
                         ::testing::Values(ServiceCase{"gnome", &GnomeIdleMonitor},
                                           ServiceCase{"screensaver", &FreedesktopScreenSaver}),
                         [](const auto& info) { return std::string(info.param.kind); });
