#include "BreakFixture.h"
#include "tandem.h"

#include <QCoreApplication>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

enum class Start
{
    InTray,     // the program sent the window to the tray
    BreakShown, // a break runs on screen
};

// What the desktop reports about the window, as a window manager does on
// its own: the change reaches the window as a spontaneous state change.
void DesktopReports(frmMainMenu& window, Qt::WindowStates state)
{
    ASSERT_NE(window.windowHandle(), nullptr);
    window.windowHandle()->setWindowStates(state);
    QCoreApplication::processEvents();
    // What the window queued in answer runs too.
    QCoreApplication::sendPostedEvents();
}

void StartIn(BreakFixture& f, Start start)
{
    f.window->show();
    if (start == Start::InTray) {
        // As the program minimises the window: the end of a break, "End this
        // Session", start-up with -STARTUP.
        f.window->showMinimized();
        QCoreApplication::processEvents();
        ASSERT_TRUE(f.window->isInTray());
    } else {
        f.window->StartFirstBreak();
        ASSERT_TRUE(f.window->IsInSession());
    }
}

} // namespace

TEST(MainWindowPlace, ReportsOfTheDesktopNeverStartABreakNorBringTheWindowBack)
{
    const struct
    {
        const char* what;
        Start start;
        Qt::WindowStates report;
        bool inTray;
        bool inSession;
    } cases[] = {
        // A window withdrawn into the tray reads as restored to the toolkit.
        {"asleep, reported restored", Start::InTray, Qt::WindowNoState, true, false},
        {"asleep, reported minimised", Start::InTray, Qt::WindowMinimized, true, false},
        // The user minimises the window: the break goes on unseen.
        {"break on screen, reported minimised", Start::BreakShown, Qt::WindowMinimized, true, true},
        {"break on screen, reported restored", Start::BreakShown, Qt::WindowNoState, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BreakFixture f(std::vector<TestStretch>{TestStretch{}});
        StartIn(f, c.start);
        const bool wasInTray = f.window->isInTray();
        DesktopReports(*f.window, c.report);
        EXPECT_EQ(f.window->windowState() & Qt::WindowMinimized, c.report & Qt::WindowMinimized)
            << "the report reached the window";
        EXPECT_FALSE(f.window->tmrStartSession.isActive()) << "no break starts from a report";
        EXPECT_EQ(f.window->isInTray(), c.inTray);
        EXPECT_EQ(f.window->isVisible(), !c.inTray);
        EXPECT_EQ(f.window->IsInSession(), c.inSession);
        EXPECT_EQ(f.window->tmrNext.isActive(), c.inSession) << "a break runs on, seen or not";
        EXPECT_EQ(f.window->tmrPop.isActive(), c.inTray && !c.inSession)
            << "asleep, counting to the next break";

        // A second report, as a window manager withdrawing the window sends
        // after the minimise, changes nothing either.
        if (!wasInTray && c.inTray) {
            DesktopReports(*f.window, Qt::WindowNoState);
            EXPECT_TRUE(f.window->isInTray());
            EXPECT_FALSE(f.window->isVisible());
            EXPECT_FALSE(f.window->tmrStartSession.isActive());
        }
    }
}

TEST(MainWindowPlace, OnlyTheProgramShowingTheWindowBringsItBackAndStartsTheBreak)
{
    BreakFixture f(std::vector<TestStretch>{TestStretch{}});
    StartIn(f, Start::InTray);
    fnShowWindow(TandemHandleOf(f.window.get())); // a begun reminder, the tray, a second start
    EXPECT_FALSE(f.window->isInTray());
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_FALSE(f.window->isMinimized());
    EXPECT_FALSE(f.window->tmrPop.isActive());
    ASSERT_TRUE(f.window->tmrStartSession.isActive()) << "the break starts a tick later";
    f.window->tmrStartSession_Timer();
    EXPECT_TRUE(f.window->IsInSession());

    // Sent to the tray and shown again without ever being minimised.
    f.window->cmdDone_Click();
    EXPECT_TRUE(f.window->isInTray());
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_FALSE(f.window->isMinimized()) << "the tray is the program's place, not a window state";
    fnShowWindow(TandemHandleOf(f.window.get()));
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_TRUE(f.window->tmrStartSession.isActive());
}
