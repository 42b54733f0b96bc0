/*
 * Drives the ways of ending the program: the quit button with its question, quitting from the
 * tray, the close box and the end of the desktop session. The tests work a real main window and
 * judge the outcome by isUnloaded() and by settings.AskQuit, which the question's tick box clears.
 * A modal question blocks the call that opens it, so its answer has to be queued beforehand. The
 * last tests run the two question dialogs alone and read their public result fields.
 */
#include "FakeClock.h"
#include "KelvaraState.h"
#include "SettingsKey.h"
#include "frmAskOptions.h"
#include "frmMainMenu.h"
#include "frmQuit.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next modal question as soon as it shows.
template <typename Dialog> void AnswerNextQuestion(bool ok, bool tickBox)
{
    // The zero timer fires inside the event loop that the modal dialog runs, so this must be
    // called before the click or exec() that opens the dialog. One call answers one question. A
    // failed ASSERT leaves only the lambda, not the test.
    QTimer::singleShot(0, [ok, tickBox] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The box has to be set first, since the button click ends the dialog.
        dialog->chkDontShowAgain->setChecked(tickBox);
        QTest::mouseClick(ok ? dialog->cmdOK : dialog->cmdCancel, Qt::LeftButton);
    });
}

class QuitTest : public ::testing::Test
{
protected:
    FakeClock clock;
    // Must stay below the clock: members are constructed in this order, and the state is built
    // from the clock.
    KelvaraState state{clock, QStringLiteral("/nonexistent")};
};

} // namespace

TEST_F(QuitTest, CancelKeepsTheProgramAndOkEndsIt)
{
    state.settings.AskQuit = true;
    frmMainMenu window(state);
    window.show();

    AnswerNextQuestion<frmQuit>(false, false);
    window.cmdQuit->click();
    EXPECT_FALSE(window.isUnloaded()) << "Cancel keeps the program running";
    EXPECT_TRUE(state.settings.AskQuit);

    // The first answer was used up by the cancelled question, so the second click needs its own.
    AnswerNextQuestion<frmQuit>(true, false);
    window.cmdQuit->click();
    EXPECT_TRUE(window.isUnloaded()) << "OK ends it";
}

TEST_F(QuitTest, TickedBoxWithCancelStopsTheQuestionForTheFuture)
{
    state.settings.AskQuit = true;
    frmMainMenu window(state);
    window.show();
    AnswerNextQuestion<frmQuit>(false, true);
    window.cmdQuit->click();
    EXPECT_FALSE(window.isUnloaded());
    EXPECT_FALSE(state.settings.AskQuit);
    {
        // Stored through the settings key, so the next start does not ask either.
        RegistryStore store(DefaultRegistryFile());
        // Reads the flag back through a newly made store, so the check covers what was written to
        // the file and not just the value in memory.
        const RegistryHandle key = OpenSettingsKey(store);
        ASSERT_NE(key, 0u);
        EXPECT_FALSE(store.ReadFlag(key, QStringLiteral("AskQuit"), true));
        store.CloseKey(key);
    }
    // No question any more: the next click quits at once.
    window.cmdQuit->click();
    EXPECT_TRUE(window.isUnloaded());
}

TEST_F(QuitTest, QuitFromTheTrayNeverAsks)
{
    state.settings.AskQuit = true;
    frmMainMenu window(state);
    window.show();
    window.showMinimized();
    QCoreApplication::processEvents();
    window.QuitProgram();
    // The quit goes through tmrStartSession: QuitProgram() leaves it armed, and the test calls the
    // handler directly rather than wait for the timeout.
    EXPECT_TRUE(window.tmrStartSession.isActive());
    window.tmrStartSession_Timer(); // no modal question may appear here
    EXPECT_TRUE(window.isUnloaded());
}

// A session is started first so that close() has one to end; the window then goes to the tray and
// stays loaded.
TEST_F(QuitTest, CloseBoxSendsTheWindowToTheTrayWithoutEnding)
{
    frmMainMenu window(state);
    window.show();
    window.StartSession();
    window.close();
    EXPECT_FALSE(window.isUnloaded());
    EXPECT_FALSE(window.IsInSession());
    EXPECT_TRUE(window.isInTray());
}

TEST_F(QuitTest, DesktopSessionEndingAllowsTheUnload)
{
    frmMainMenu window(state);
    window.show();
    // True lets the unload go on, false refuses it, so the same call has to tell the desktop's
    // request from the window's own close box.
    EXPECT_TRUE(window.Form_QueryUnload(frmMainMenu::AppWindows));
    EXPECT_FALSE(window.Form_QueryUnload(frmMainMenu::FormControlMenu));
}

TEST(QuestionDialogs, PublicValuesFollowTheButtons)
{
    struct Case
    {
        // All four pairs are run because the two values are independent: {false, true} must give
        // IsQuit false and still DontShowAgain true.
        bool ok, tick;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const Case& c : cases) {
        LangTable lang;
        frmQuit quit(lang);
        // The dialogs start from opposite values: IsQuit is true until Cancel clears it, while
        // ShowOptions is false until OK sets it.
        EXPECT_TRUE(quit.IsQuit);
        AnswerNextQuestion<frmQuit>(c.ok, c.tick);
        quit.exec();
        EXPECT_EQ(quit.IsQuit, c.ok);
        EXPECT_EQ(quit.DontShowAgain, c.tick);

        frmAskOptions ask(lang);
        EXPECT_FALSE(ask.ShowOptions);
        AnswerNextQuestion<frmAskOptions>(c.ok, c.tick);
        ask.exec();
        EXPECT_EQ(ask.ShowOptions, c.ok);
        EXPECT_EQ(ask.DontShowAgain, c.tick);
    }
}

TEST(QuestionDialogs, EscapeIsCancelAndTheFrameIsNeither)
{
    LangTable lang;
    frmQuit quit(lang);
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    quit.exec();
    EXPECT_FALSE(quit.IsQuit);

    frmQuit closed(lang);
    // The values expected here are the starting ones, so a close handled like Escape would show up
    // as IsQuit false.
    QTimer::singleShot(0, [&closed] { closed.close(); });
    closed.exec();
    EXPECT_TRUE(closed.IsQuit) << "a dialog closed any other way leaves IsQuit True";
    EXPECT_FALSE(closed.DontShowAgain);
}
