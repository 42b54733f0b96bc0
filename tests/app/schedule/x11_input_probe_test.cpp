/*
 * Tests X11InputProbe against a private Xvfb server, where xdotool is the only source of input the
 * tests use. The fixture starts the server, reads its display number and hands that to each probe
 * and each xdotool call. keyboardActivity() reports what happened since the query before it, so
 * the order of queries and input matters, and the short sleeps give the server time to pass events
 * on. The last test needs no server and checks the answer given when there is no display.
 */
#include "ProgramRun.h"
#include "X11InputProbe.h"

#include <QCoreApplication>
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
        // Skipping here also skips the test's body, but TearDown still runs, which is why it first
        // asks whether a server was started.
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        // Xvfb picks a free display itself and writes its number to the
        // given descriptor, so tests running side by side never share one.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        if (m_server.waitForStarted(5000) &&
            WaitUntil([&] { return m_server.canReadLine() || m_server.state() != QProcess::Running; },
                      10000) &&
            m_server.canReadLine())
            m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine().trimmed());
        ASSERT_FALSE(m_display.isEmpty()) << "no X server could be started";
    }

    void TearDown() override
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(3000);
        }
    }

    // Waits for the tool to end, so the input has been sent when this returns, though the server
    // may still need a moment to handle it.
    void xdotool(const QStringList& args)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), args);
        ASSERT_TRUE(tool.waitForFinished(5000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    // A busy X server may handle the last events a little late: true when
    // two queries in a row, a while apart, see no activity.
    static bool BecomesQuiet(X11InputProbe& probe)
    {
        // Up to 20 queries, 250 ms apart, so it gives up after about 5 seconds. Each query also
        // uses up the activity it reports, so late events do not spoil the next one.
        for (int i = 0; i < 20; ++i) {
            QThread::msleep(250);
            if (!probe.keyboardActivity())
                return true;
        }
        return false;
    }

    QProcess m_server;
    QString m_display;
};

} // namespace

TEST_F(X11ProbeTest, KeyPressedAndReleasedBetweenQueriesCountsOnce)
{
    X11InputProbe probe(m_display);
    ASSERT_TRUE(probe.isValid());
    QThread::msleep(300);
    EXPECT_FALSE(probe.keyboardActivity()) << "nobody typed yet";
    xdotool({QStringLiteral("key"), QStringLiteral("a")});
    QThread::msleep(300);
    EXPECT_TRUE(probe.keyboardActivity()) << "pressed and released since the previous query";
    EXPECT_TRUE(BecomesQuiet(probe)) << "nothing since";
}

TEST_F(X11ProbeTest, HeldKeyCountsAtEveryQuery)
{
    X11InputProbe probe(m_display);
    xdotool({QStringLiteral("keydown"), QStringLiteral("shift")});
    // The key goes down only once, before the first query. The second and third can therefore
    // answer true only because the key is still held, not because of a new press.
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(200);
        EXPECT_TRUE(probe.keyboardActivity()) << "query " << i;
    }
    xdotool({QStringLiteral("keyup"), QStringLiteral("shift")});
    EXPECT_TRUE(BecomesQuiet(probe)) << "released, nothing more";
}

TEST_F(X11ProbeTest, CursorPositionFollowsTheMouseToThePixel)
{
    X11InputProbe probe(m_display);
    xdotool({QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100")});
    QPoint before;
    ASSERT_TRUE(probe.cursorPosition(before));
    EXPECT_EQ(before, QPoint(100, 100));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("101"), QStringLiteral("100")});
    QPoint after;
    ASSERT_TRUE(probe.cursorPosition(after));
    EXPECT_EQ(after, QPoint(101, 100)) << "a one-pixel move is seen";
}

TEST_F(X11ProbeTest, ThePointerSeenByTheActivityCheckServesOnePositionOnly)
{
    X11InputProbe probe(m_display);
    xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("150")});
    // Called for its side effect: the check also notes where the pointer is. Its answer is of no
    // interest here.
    probe.keyboardActivity();
    QPoint seen;
    ASSERT_TRUE(probe.cursorPosition(seen));
    EXPECT_EQ(seen, QPoint(200, 150)) << "the check's own view of the pointer";

    // The check's answer serves once: a move after it is seen by the next
    // position, asked at once or a while later.
    for (const int laterMs : {0, 200}) {
        probe.keyboardActivity();
        xdotool({QStringLiteral("mousemove"), QStringLiteral("210"), QStringLiteral("150")});
        QThread::msleep(static_cast<unsigned long>(laterMs));
        ASSERT_TRUE(probe.cursorPosition(seen));
        // The first position may still be the one noted by the check, (200, 150), from before the
        // move. It uses that up, so this second call has to ask the server and see (210, 150).
        ASSERT_TRUE(probe.cursorPosition(seen));
        EXPECT_EQ(seen, QPoint(210, 150)) << laterMs << " ms later";
        // Puts the pointer back, so that the second round starts from the same place and its move
        // is a real one again.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("150")});
    }
}

TEST_F(X11ProbeTest, MouseClickCountsAsKeyboardActivity)
{
    X11InputProbe probe(m_display);
    // Uses up earlier activity first, so that what the query after the click reports comes from
    // the click.
    ASSERT_TRUE(BecomesQuiet(probe));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(200);
    EXPECT_TRUE(probe.keyboardActivity());
}

TEST(InputProbe, WithoutADisplayEveryQueryIsActivity)
{
    AlwaysActiveProbe probe;
    EXPECT_TRUE(probe.keyboardActivity());
    EXPECT_TRUE(probe.keyboardActivity());
    // A display that cannot be reached leaves the probe invalid but usable. It then answers like
    // AlwaysActiveProbe, so a caller that does not ask isValid() never takes the user for idle.
    X11InputProbe unreachable(QStringLiteral(":4999"));
    EXPECT_FALSE(unreachable.isValid());
    EXPECT_TRUE(unreachable.keyboardActivity()) << "never a guess of idleness";
}
