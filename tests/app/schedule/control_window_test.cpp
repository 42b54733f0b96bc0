/*
 * Tests the two reminder windows, frmControl and frmControlSmall, through their common base
 * frmControlBase. A reminder runs modally: its activation stops the break timer and starts the
 * countdown, and a button, the close box or the end of the countdown stores an answer in
 * state.schedule.StretchAction, which exec() also returns. The tests act from inside that modal
 * loop by way of runModal and call the countdown's tick by hand, so no real minute passes.
 */
#include "FakeClock.h"
#include "FormPlacement.h"
#include "KelvaraState.h"
#include "RecordingSoundDevice.h"
#include "Twips.h"
#include "frmControl.h"
#include "frmControlSmall.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Supplies the clock, the program state and the break timer the reminder windows need. Each test
// gets a fresh set, so StretchAction starts without an answer.
class ControlWindowTest : public ::testing::Test
{
protected:
    // These texts differ on purpose from the small window's fixed ones, so a test can tell whether
    // the language was used.
    ControlWindowTest() { state.lang.addLines("StretchIn,,Stretching in\r\nDismissIn,,Closing in\r\n"); }

    RecordingSoundDevice& device() { return static_cast<RecordingSoundDevice&>(*state.soundDevice); }

    // Shows the window modally, runs `inside` once it is active, and
    // returns what exec() returned.
    int runModal(frmControlBase& window, const std::function<void()>& inside)
    {
        // Queued before exec(), because exec() blocks until the reminder is answered; the call
        // then runs in the window's own event loop.
        QTimer::singleShot(0, [&] {
            // Activation sets the countdown text and stops the break timer, so checks made earlier
            // would see an unprepared window.
            if (!QTest::qWaitForWindowActive(&window)) {
                ADD_FAILURE() << "the reminder never became active";
                // Answers Cancel so that exec() returns and the test fails instead of waiting on.
                window.cmdDelay_Click(6);
                return;
            }
            // `inside` should end by answering or closing the window; otherwise exec() goes on
            // until the countdown has run out in real time.
            inside();
        });
        return window.exec();
    }

    FakeClock clock;
    KelvaraState state{clock, QStringLiteral("/nonexistent"), DefaultRegistryFile(),
                       std::make_unique<RecordingSoundDevice>()};
    // Stands for the main window's break timer. The reminders receive a pointer to it, so it has
    // to outlive them.
    QTimer tmrNext;
};

TEST_F(ControlWindowTest, ButtonsTitleAndDesign)
{
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "frmControlSmall" : "frmControl");
        std::unique_ptr<frmControlBase> window;
        if (small)
            window = std::make_unique<frmControlSmall>(state, &tmrNext);
        else
            window = std::make_unique<frmControl>(state, &tmrNext);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Kelvara Control"));
        EXPECT_EQ(window->lblTimeToStretch->text(), QStringLiteral("Time To Stretch!"));
        EXPECT_TRUE(window->lblTimeToStretch->font().bold());
        // The large and the small window share captions, tips and button order; font, window size
        // and button size differ.
        EXPECT_DOUBLE_EQ(window->lblTimeToStretch->font().pointSizeF(), small ? 25.5 : 36.0);
        EXPECT_EQ(window->size(), small ? QSize(338, 168) : QSize(493, 235));
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << "the close box answers Cancel";
        EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
        EXPECT_EQ(window->windowModality(), Qt::WindowModal) << "the tray stays usable while it waits";

        struct Button
        {
            // The index is also the answer the button gives. It is no number of minutes: 3 delays
            // by one minute and 4 by five.
            int index;
            const char* caption;
            const char* tip;
        } buttons[] = {
            {1, "&Begin Stretch", "Show the stretches now"},
            {6, "&Cancel this Stretch", "Show this screen again at the designated time"},
            {3, "Delay for &1 Minute", "Show this again in one minute"},
            {4, "Delay for &5 Minutes", "Show the screen again in five minutes"},
        };
        for (const Button& b : buttons) {
            QPushButton* button = window->cmdDelay(b.index);
            ASSERT_NE(button, nullptr);
            // The four buttons share one object name, as in a control array, and are told apart by
            // their "index" property.
            EXPECT_EQ(button->objectName(), QStringLiteral("cmdDelay"));
            EXPECT_EQ(button->property("index").toInt(), b.index);
            EXPECT_EQ(button->text(), QLatin1String(b.caption));
            EXPECT_EQ(button->toolTip(), QLatin1String(b.tip));
            EXPECT_EQ(button->size(), small ? QSize(157, 33) : QSize(181, 49));
        }
        // Left column 1 above 6, right column 3 above 4; tab order 1, 6, 3, 4.
        EXPECT_EQ(window->cmdDelay(1)->x(), window->cmdDelay(6)->x());
        EXPECT_LT(window->cmdDelay(1)->y(), window->cmdDelay(6)->y());
        EXPECT_EQ(window->cmdDelay(3)->x(), window->cmdDelay(4)->x());
        EXPECT_LT(window->cmdDelay(1)->x(), window->cmdDelay(3)->x());
        EXPECT_EQ(window->cmdDelay(1)->y(), window->cmdDelay(3)->y());
        // The tab order goes down the left column first and then down the right one, so it does
        // not follow the indexes.
        EXPECT_EQ(window->cmdDelay(1)->nextInFocusChain(), window->cmdDelay(6));
        EXPECT_EQ(window->cmdDelay(6)->nextInFocusChain(), window->cmdDelay(3));
        EXPECT_EQ(window->cmdDelay(3)->nextInFocusChain(), window->cmdDelay(4));
        EXPECT_EQ(window->cmdDelay(4)->x(), window->cmdDelay(3)->x());
        // An index without a button gives null, so callers have to check the result.
        EXPECT_EQ(window->cmdDelay(99), nullptr);
    }
}

TEST_F(ControlWindowTest, LoadingSetsTheFlagAndTheWindowPointer)
{
    {
        // Building the window is enough to set its flag and pointer; it need not be shown. Each of
        // the two windows has its own pair, so both can be loaded at once.
        frmControl control(state, &tmrNext);
        EXPECT_TRUE(state.windows.ControlShowing);
        EXPECT_FALSE(state.windows.SmallControlShowing);
        EXPECT_EQ(state.windows.Control.data(), &control);
        frmControlSmall small(state, &tmrNext);
        EXPECT_TRUE(state.windows.SmallControlShowing);
        EXPECT_EQ(state.windows.ControlSmall.data(), &small);
    }
    EXPECT_FALSE(state.windows.ControlShowing) << "unloading clears the flag";
    EXPECT_FALSE(state.windows.SmallControlShowing);
    // The pointer clears itself when the window is destroyed, so nobody can reach an unloaded
    // reminder through it.
    EXPECT_TRUE(state.windows.Control.isNull());
}

TEST_F(ControlWindowTest, CountdownRunsDownAndThenAnswersSeven)
{
    frmControl window(state, &tmrNext);
    // The break timer must be running first, or finding it stopped later would prove nothing.
    tmrNext.start();
    const int answer = runModal(window, [&] {
        EXPECT_EQ(window.lblCountdown->text(), QStringLiteral("Closing in 60"));
        EXPECT_TRUE(window.tmrCountdown.isActive());
        EXPECT_EQ(window.tmrCountdown.interval(), 1000);
        EXPECT_FALSE(tmrNext.isActive()) << "the activation stops the break timer";
        // Ticks 1 to 59 change the text but leave the window open; "Closing in 0" is not expected,
        // since tick 60 closes it.
        for (int left = 59; left >= 1; --left) {
            window.tmrCountdown_Timer();
            ASSERT_EQ(window.lblCountdown->text(), QStringLiteral("Closing in %1").arg(left));
            ASSERT_TRUE(window.isVisible());
        }
        window.tmrCountdown_Timer();
    });
    // 7 means that nobody answered, which keeps it apart from 6, the Cancel button.
    EXPECT_EQ(answer, 7);
    EXPECT_EQ(state.schedule.StretchAction, 7);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.tmrCountdown.isActive());
    EXPECT_FALSE(state.windows.ControlShowing);
}

TEST_F(ControlWindowTest, DemoModeCountsFromTenAndBeginsTheBreak)
{
    // The flag has to be set before the window is built, because the length of the countdown is
    // already fixed after loading.
    state.flags.DemoMode = true;
    frmControl window(state, &tmrNext);
    EXPECT_EQ(window.CountdownSeconds, 10);
    runModal(window, [&] {
        EXPECT_EQ(window.lblCountdown->text(), QStringLiteral("Stretching in 10"));
        for (int i = 0; i < 10; ++i)
            window.tmrCountdown_Timer();
    });
    // In demo mode the end of the countdown counts as Begin, 1, and not as the 7 of a normal run.
    EXPECT_EQ(state.schedule.StretchAction, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ControlWindowTest, SmallWindowTextsAreFixed)
{
    for (const bool demo : {false, true}) {
        state.flags.DemoMode = demo;
        frmControlSmall window(state, &tmrNext);
        runModal(window, [&] {
            // The language table holds "Stretching in" and "Closing in", but the small window
            // keeps its own English words.
            EXPECT_EQ(window.lblCountdown->text(),
                      demo ? QStringLiteral("Stretch in 10") : QStringLiteral("Dismiss in 60"));
            window.tmrCountdown_Timer();
            EXPECT_EQ(window.lblCountdown->text(),
                      demo ? QStringLiteral("Stretch in 9") : QStringLiteral("Dismiss in 59"));
            // Ends the modal loop; any answer would do, and 4 is distinct from what a finished
            // countdown gives.
            window.cmdDelay_Click(4);
        });
        EXPECT_EQ(state.schedule.StretchAction, 4);
    }
}

TEST_F(ControlWindowTest, EachButtonGivesItsAnswerAndStopsTheAlert)
{
    for (const int index : {1, 6, 3, 4}) {
        for (const bool small : {false, true}) {
            SCOPED_TRACE(testing::Message() << index << (small ? " small" : " large"));
            // The state outlives the windows, so the answer of the previous round is removed
            // before the next one.
            state.schedule.StretchAction = 0;
            std::unique_ptr<frmControlBase> window;
            if (small)
                window = std::make_unique<frmControlSmall>(state, &tmrNext);
            else
                window = std::make_unique<frmControl>(state, &tmrNext);
            // The alert still sounds when the answer comes.
            state.sound.state.SoundPlaying = true;
            // From here the list holds only requests made while this reminder runs, so it shows
            // that the device was really addressed.
            device().requests.clear();
            const int answer =
                runModal(*window, [&] { QTest::mouseClick(window->cmdDelay(index), Qt::LeftButton); });
            EXPECT_EQ(answer, index);
            EXPECT_EQ(state.schedule.StretchAction, index);
            EXPECT_FALSE(window->isVisible());
            EXPECT_FALSE(state.sound.state.SoundPlaying) << "the alert is stopped";
            EXPECT_FALSE(device().requests.isEmpty());
        }
    }
}

TEST_F(ControlWindowTest, SpaceIsIgnoredAndAltLetterPresses)
{
    frmControl window(state, &tmrNext);
    runModal(window, [&] {
        QPushButton* begin = window.cmdDelay(1);
        EXPECT_TRUE(begin->hasFocus()) << "Begin has the focus when the window opens";
        // Space would normally press a focused button. Somebody typing when the reminder pops up
        // must not answer it by accident, so the key is ignored on the button and on the window.
        QTest::keyClick(begin, Qt::Key_Space);
        QTest::keyClick(&window, Qt::Key_Space);
        QTest::keyClick(begin, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(window.isVisible()) << "neither space nor Escape answers";
        // 0 stands for no answer yet.
        EXPECT_EQ(state.schedule.StretchAction, 0);
        // The shortcut follows the caption, not the index: the 5 in "Delay for &5 Minutes" belongs
        // to button 4.
        QTest::keyClick(&window, Qt::Key_5, Qt::AltModifier);
    });
    EXPECT_EQ(state.schedule.StretchAction, 4) << "Alt+5 is Delay for &5 Minutes";

    // StretchAction still holds 4 from the first window, so the 1 expected below can only come
    // from this one.
    frmControlSmall small(state, &tmrNext);
    runModal(small, [&] { QTest::keyClick(&small, Qt::Key_B, Qt::AltModifier); });
    EXPECT_EQ(state.schedule.StretchAction, 1) << "Alt+B is Begin";
}

TEST_F(ControlWindowTest, ReactivationRestartsTheCount)
{
    frmControl window(state, &tmrNext);
    QWidget other;
    other.resize(100, 100);
    runModal(window, [&] {
        // Twenty of the sixty seconds pass, which leaves the 40 expected below.
        for (int i = 0; i < 20; ++i)
            window.tmrCountdown_Timer();
        EXPECT_EQ(window.lblCountdown->text(), QStringLiteral("Closing in 40"));
        // Another window comes forward, then the reminder again.
        other.show();
        other.activateWindow();
        // Waits for each change of activation, since the window system reports it later and the
        // restart hangs on that event.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Coming back gives the user the full time again: the elapsed count returns to 0 and the
        // text to 60.
        EXPECT_EQ(window.CountdownElapsed, 0);
        EXPECT_EQ(window.lblCountdown->text(), QStringLiteral("Closing in 60"));
        // Closes the reminder, so that exec() returns while `other` still exists.
        window.cmdDelay_Click(3);
    });
    EXPECT_EQ(state.schedule.StretchAction, 3);
}

TEST_F(ControlWindowTest, ClosedByTheDesktopCountsAsCancel)
{
    for (const bool small : {false, true}) {
        state.schedule.StretchAction = 0;
        std::unique_ptr<frmControlBase> window;
        if (small)
            window = std::make_unique<frmControlSmall>(state, &tmrNext);
        else
            window = std::make_unique<frmControl>(state, &tmrNext);
        // close() presses no button, yet it has to leave an answer: 6, as if Cancel had been
        // clicked. Without one the caller would find the 0 set above.
        runModal(*window, [&] { window->close(); });
        EXPECT_EQ(state.schedule.StretchAction, 6) << "so the next reminder still comes";
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->tmrCountdown.isActive());
        // The flag is already down here although the window object still exists; closing clears
        // it, not just destruction.
        EXPECT_FALSE(small ? state.windows.SmallControlShowing : state.windows.ControlShowing);
    }
}

TEST_F(ControlWindowTest, Placement)
{
    struct Case
    {
        // The lower right corner takes both the value 2 and the small window. The large window
        // with 2, and the small one with 0, 1 or 3, are centred.
        int16_t stretchNowPos;
        bool small;
        bool lowerRight;
    } cases[] = {
        {2, true, true},  {1, false, false}, {1, true, false},
        {0, true, false}, {3, true, false},  {2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stretchNowPos << (c.small ? " small" : " large"));
        // Set before the window is built, because the position is chosen while it loads.
        state.settings.StretchNowPos = c.stretchNowPos;
        std::unique_ptr<frmControlBase> window;
        if (c.small)
            window = std::make_unique<frmControlSmall>(state, &tmrNext);
        else
            window = std::make_unique<frmControl>(state, &tmrNext);
        const QSize screen = ScreenSizeTwips(window.get());
        const QSize size = WindowSizeTwips(window.get());
        // The corner keeps 480 twips, 32 pixels, from the right and bottom edges. The sum is made
        // in twips and converted to pixels at the end.
        const QPoint expected =
            c.lowerRight ? QPoint(screen.width() - size.width() - 480, screen.height() - size.height() - 480)
                         : CenteredPosition(screen, size);
        EXPECT_EQ(window->pos(), QPoint(TwipsToPixels(expected.x()), TwipsToPixels(expected.y())));
    }
}

} // namespace
