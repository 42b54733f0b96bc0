/*
 * Checks the X11 probe against a private X server, with xdotool as a separate client that makes
 * the input. A query reports input since the query before it, so a test first brings the probe to
 * a quiet state when only the next action should count. Short pauses give the server time to
 * handle events. The last tests cover a server that ends and a display that cannot be reached,
 * where the probe must give no answer.
 */
#include "DesktopFakes.h"
#include "ProgramRun.h"
#include "X11InputProbe.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// An X server of the test's own, with xdotool to type and move the mouse.
class X11ProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() || !m_server.start())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_FALSE(m_server.display().isEmpty()) << "no X server could be started";
    }

    // A failed ASSERT here leaves only this helper: the calling test goes on, but is marked as
    // failed.
    void xdotool(const QStringList& args)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // DISPLAY is set for the tool alone, so the test's own environment stays as it was.
        env.insert(QStringLiteral("DISPLAY"), m_server.display());
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), args);
        ASSERT_TRUE(tool.waitForFinished(5000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    // A busy X server may handle the last events a little late: true when
    // two queries in a row, a while apart, see no input.
    static bool BecomesQuiet(X11InputProbe& probe)
    {
        // Gives up after 20 pauses of 250 ms, about 5 s in all.
        for (int i = 0; i < 20; ++i) {
            QThread::msleep(250);
            // An empty optional does not equal false, so a probe that lost its server is not taken
            // for a quiet one.
            if (probe.inputSinceLastQuery() == false)
                return true;
        }
        return false;
    }

    TestXServer m_server;
};

} // namespace

TEST_F(X11ProbeTest, KeyPressedAndReleasedBetweenQueriesCountsOnce)
{
    X11InputProbe probe(m_server.display());
    ASSERT_TRUE(probe.isValid());
    QThread::msleep(300);
    EXPECT_EQ(probe.inputSinceLastQuery(), false) << "nobody typed yet";
    xdotool({QStringLiteral("key"), QStringLiteral("a")});
    QThread::msleep(300);
    EXPECT_EQ(probe.inputSinceLastQuery(), true) << "pressed and released since the previous query";
    EXPECT_TRUE(BecomesQuiet(probe)) << "nothing since";
    const std::optional<std::chrono::milliseconds> idle = probe.idleTime();
    ASSERT_TRUE(idle.has_value()) << "Xvfb has the screen saver's idle counter";
    // The quiet query came after a pause of 250 ms without input, so the idle time must be at
    // least that long.
    EXPECT_GE(idle->count(), 250);
}

TEST_F(X11ProbeTest, HeldKeyCountsAtEveryQuery)
{
    X11InputProbe probe(m_server.display());
    xdotool({QStringLiteral("keydown"), QStringLiteral("shift")});
    // No new key is pressed between these queries, so the held state alone has to count as input
    // each time.
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(200);
        EXPECT_EQ(probe.inputSinceLastQuery(), true) << "query " << i;
    }
    xdotool({QStringLiteral("keyup"), QStringLiteral("shift")});
    // The release may itself count as input in the first query, which is why this waits for quiet
    // instead of asking once.
    EXPECT_TRUE(BecomesQuiet(probe)) << "released, nothing more";
}

TEST_F(X11ProbeTest, OnePixelMoveOfThePointerCounts)
{
    X11InputProbe probe(m_server.display());
    // Puts the pointer in a known place; --sync makes xdotool wait until the pointer has moved.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("100"),
             QStringLiteral("100")});
    QPoint before;
    ASSERT_TRUE(probe.cursorPosition(before));
    EXPECT_EQ(before, QPoint(100, 100));
    // Uses up the first move, so that the input seen below can only be the step from x 100 to 101.
    ASSERT_TRUE(BecomesQuiet(probe));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("101"),
             QStringLiteral("100")});
    EXPECT_EQ(probe.inputSinceLastQuery(), true) << "a one-pixel move is seen";
    QPoint after;
    ASSERT_TRUE(probe.cursorPosition(after));
    EXPECT_EQ(after, QPoint(101, 100));
}

TEST_F(X11ProbeTest, MouseClickCounts)
{
    X11InputProbe probe(m_server.display());
    // Queries until nothing is left over, so that the click is the only input the last query can
    // report.
    ASSERT_TRUE(BecomesQuiet(probe));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(200);
    EXPECT_EQ(probe.inputSinceLastQuery(), true);
}

TEST_F(X11ProbeTest, ServerThatEndsLosesTheSourceWithoutEndingTheProgram)
{
    X11InputProbe probe(m_server.display());
    ASSERT_TRUE(probe.isAlive());
    m_server.stop();
    // Getting past this query is part of the check, as the lost connection must not take the test
    // process with it.
    EXPECT_EQ(probe.inputSinceLastQuery(), std::nullopt);
    EXPECT_FALSE(probe.isAlive());
    EXPECT_EQ(probe.idleTime(), std::nullopt);
    EXPECT_FALSE(probe.lossReason().isEmpty());
}

// A plain TEST without the fixture, so it needs neither Xvfb nor xdotool.
TEST(X11InputProbe, UnreachableDisplayOpensNothing)
{
    X11InputProbe unreachable(QStringLiteral(":4999"));
    EXPECT_FALSE(unreachable.isValid());
    EXPECT_FALSE(unreachable.isAlive());
    EXPECT_EQ(unreachable.inputSinceLastQuery(), std::nullopt) << "never a guess of idleness";
}
