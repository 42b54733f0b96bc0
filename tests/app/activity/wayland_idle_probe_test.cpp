/*
 * Checks how the Wayland probe turns the compositor's idled and resumed events into answers, and
 * how it reports a compositor that is unsuitable, frozen or gone. The compositor is a separate
 * process that takes text commands. An event reaches only notifications it already knows, so tests
 * that send one first wait for its "notification" line. Each command is acknowledged after its
 * events went out, which lets the next query find them.
 */
#include "DesktopFakes.h"
#include "ProgramRun.h"
#include "WaylandIdleProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A compositor of the test's own that sends idled and resumed when told.
class WaylandIdleProbeTest : public ::testing::Test
{
protected:
    // Asks for idle spells of 5000 ms and waits 200 ms for answers. It does not start the
    // compositor, so a test can also call it with nobody listening.
    std::unique_ptr<WaylandIdleProbe> open(QString* why = nullptr)
    {
        QString whyNot;
        auto probe = WaylandIdleProbe::open(m_compositor.socketPath(), 5000ms, 200ms, whyNot);
        if (why)
            *why = whyNot;
        return probe;
    }

    FakeCompositor m_compositor;
};

} // namespace

TEST_F(WaylandIdleProbeTest, AsksToHearOfIdleSpellsOfOneTick)
{
    ASSERT_TRUE(m_compositor.start());
    auto probe = open();
    ASSERT_NE(probe, nullptr);
    QString line;
    // The request is handled in another process, so its line may come only after open has
    // returned.
    ASSERT_TRUE(m_compositor.waitForLine(QStringLiteral("notification"), &line));
    EXPECT_EQ(line, QStringLiteral("notification 5000"));
    EXPECT_TRUE(probe->description().contains(QLatin1String("ext-idle-notify-v1")));
}

TEST_F(WaylandIdleProbeTest, IdledAndResumedAnswerTheQueries)
{
    ASSERT_TRUE(m_compositor.start());
    auto probe = open();
    ASSERT_NE(probe, nullptr);
    // The fake sends "idle" to the notifications it has stored; a command before this line could
    // reach none, and the probe would stay busy.
    ASSERT_TRUE(m_compositor.waitForLine(QStringLiteral("notification")));

    EXPECT_EQ(probe->inputSinceLastQuery(), true) << "not idle yet: input within the last tick";
    EXPECT_EQ(probe->idleTime(), 0ms);

    ASSERT_TRUE(m_compositor.command(QStringLiteral("idle")));
    // No event loop runs between the command and this query, so the query itself has to read the
    // waiting event.
    EXPECT_EQ(probe->inputSinceLastQuery(), false);
    EXPECT_EQ(probe->inputSinceLastQuery(), false) << "still idle";
    const std::optional<std::chrono::milliseconds> idle = probe->idleTime();
    ASSERT_TRUE(idle.has_value());
    // Idled is sent only after a spell of the length asked for, so the count begins at 5000 ms and
    // not at zero.
    EXPECT_GE(*idle, 5000ms) << "idle for the tick asked for, and since";

    // Input that came and went between two queries still counts.
    ASSERT_TRUE(m_compositor.command(QStringLiteral("resume")));
    // Both events wait for the same query. The state is idle again when it has read them, but the
    // resume in between must still be reported, once: the query after it says false.
    ASSERT_TRUE(m_compositor.command(QStringLiteral("idle")));
    EXPECT_EQ(probe->inputSinceLastQuery(), true);
    EXPECT_EQ(probe->inputSinceLastQuery(), false);

    ASSERT_TRUE(m_compositor.command(QStringLiteral("resume")));
    EXPECT_EQ(probe->inputSinceLastQuery(), true);
    EXPECT_EQ(probe->inputSinceLastQuery(), true) << "busy until the compositor says idled again";
}

TEST_F(WaylandIdleProbeTest, EventsAreReadWhenTheyArriveThroughTheEventLoop)
{
    ASSERT_TRUE(m_compositor.start());
    auto probe = open();
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(m_compositor.waitForLine(QStringLiteral("notification")));
    ASSERT_TRUE(m_compositor.command(QStringLiteral("close")));
    // No query: the closed connection is noticed by the event loop alone.
    EXPECT_TRUE(WaitUntil([&] { return !probe->isAlive(); }, 5000));
    EXPECT_EQ(probe->lossReason(), QStringLiteral("the compositor closed the connection"));
    // After the loss a query gives no answer, rather than repeating the last known state.
    EXPECT_EQ(probe->inputSinceLastQuery(), std::nullopt);
}

TEST_F(WaylandIdleProbeTest, CompositorThatEndsLosesTheSource)
{
    ASSERT_TRUE(m_compositor.start());
    auto probe = open();
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(m_compositor.command(QStringLiteral("idle")));
    EXPECT_EQ(probe->inputSinceLastQuery(), false);
    m_compositor.stop();
    // Unlike in the test before, the event loop has not run since the compositor ended, so the
    // query has to find the loss by itself.
    EXPECT_EQ(probe->inputSinceLastQuery(), std::nullopt);
    EXPECT_FALSE(probe->isAlive());
    QCoreApplication::processEvents(); // the event loop meets the closed connection too
    EXPECT_EQ(probe->idleTime(), std::nullopt);
}

TEST_F(WaylandIdleProbeTest, CompositorWithoutWhatIsNeededIsNotOpened)
{
    // Each case starts a compositor that offers one of the two globals the probe needs and leaves
    // out the other.
    const struct
    {
        QStringList options;
        const char* reason;
    } cases[] = {
        {{QStringLiteral("--no-notifier")}, "does not offer ext-idle-notify-v1"},
        {{QStringLiteral("--no-seat")}, "offers no seat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        FakeCompositor compositor;
        ASSERT_TRUE(compositor.start(c.options));
        QString why;
        EXPECT_EQ(WaylandIdleProbe::open(compositor.socketPath(), 5000ms, 200ms, why), nullptr);
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
    }
    QString why;
    // The fixture's own compositor was never started in this test, so there is no socket to
    // connect to.
    EXPECT_EQ(open(&why), nullptr) << "nobody listens";
    EXPECT_TRUE(why.contains(QLatin1String("cannot connect"))) << why.toStdString();
}

TEST_F(WaylandIdleProbeTest, CompositorThatDoesNotAnswerIsGivenUpQuickly)
{
    ASSERT_TRUE(m_compositor.start());
    // The socket still exists, so the reason expected is a missing answer and not a failed
    // connection.
    m_compositor.freeze();
    QElapsedTimer taken;
    taken.start();
    QString why;
    EXPECT_EQ(open(&why), nullptr);
    EXPECT_LT(taken.elapsed(), 5000) << "given up within the tick, not after the bus default of 25 s";
    EXPECT_TRUE(why.contains(QLatin1String("no answer"))) << why.toStdString();
    // The checks since the freeze are EXPECTs, which do not leave the test, so the thaw is reached
    // even when one of them fails.
    m_compositor.thaw();
}
