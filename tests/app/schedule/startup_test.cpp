/*
 * Runs KelvaraApp::Main() on temporary program folders and checks where a start can lead: an error
 * message and the end, sleep in the tray, or the options question followed by the first session.
 * Main() returns only after its modal dialogs are answered, so the timers that answer them are set
 * up before the call. The results are then read from app.state() and app.mainMenu().
 */
#include "FakeClock.h"
#include "KelvaraApp.h"
#include "OptionsAnswer.h"
#include "TestFolders.h"
#include "frmAskOptions.h"
#include "frmMainMenu.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

bool AnyVisibleWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            return true;
    }
    return false;
}

} // namespace

TEST(Startup, WithoutStretchFilesShowsTheMessageAndEnds)
{
    QTemporaryDir folder;
    // The language file alone, so the message has its text.
    ASSERT_TRUE(QFile::copy(BuiltProgramFolder() + "/KELVARA.LNG", folder.filePath("KELVARA.LNG")));
    FakeClock clock;
    KelvaraApp app(clock, folder.path(), {});

    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        // Closing the box lets Main() return; left open, it would block the test.
        box->accept();
    });
    EXPECT_EQ(app.Main(), KelvaraApp::StartResult::Ended);
    EXPECT_EQ(shown, app.state().LangText("NoStretchesOnDisk"));
    // Without this, a missing language text would pass the comparison above as empty against
    // empty.
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(app.mainMenu(), nullptr) << "no main window is made";
    EXPECT_FALSE(AnyVisibleWindow());
    EXPECT_EQ(app.state().settings.Interval, 30)
        << "the settings were loaded (and written) before the message";
}

TEST(Startup, AsleepStartLoadsEverythingAndHidesTheWindow)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Kelvara");
    ASSERT_TRUE(CopyProgramFolder(BuiltProgramFolder(), folder));
    FakeClock clock;
    KelvaraApp app(clock, folder, {QStringLiteral("-startup")});
    ASSERT_EQ(app.Main(), KelvaraApp::StartResult::Running);
    KelvaraState& state = app.state();
    // A lower bound, so stretches can be added to the program folder without touching the test;
    // the sequence must still cover every one found.
    EXPECT_GE(state.settings.NumStretchesOnDisk, 12);
    EXPECT_EQ(state.settings.SequenceCount, state.settings.NumStretchesOnDisk);
    EXPECT_TRUE(state.flags.StartupMode);
    EXPECT_FALSE(state.LangText("MessageBox").isEmpty());
    ASSERT_NE(app.mainMenu(), nullptr);
    // Lets pending window events run before the tray state is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(app.mainMenu()->isInTray());
    EXPECT_FALSE(app.mainMenu()->isVisible());
}

TEST(Startup, YesToTheOptionsQuestionOpensTheOptionsBeforeTheFirstBreak)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Kelvara");
    ASSERT_TRUE(CopyProgramFolder(BuiltProgramFolder(), folder));
    FakeClock clock;
    KelvaraApp app(clock, folder, {});
    app.state().dialogMessages.quiet();

    bool asked = false;
    QTimer answerQuestion;
    // Repeats instead of firing once, so a tick that comes before the question is up does no harm
    // and the next one looks again.
    answerQuestion.setInterval(0);
    QObject::connect(&answerQuestion, &QTimer::timeout, [&] {
        if (auto* question = qobject_cast<frmAskOptions*>(QApplication::activeModalWidget())) {
            asked = true;
            // Stopped before the click, so the question is answered just once and no polling goes
            // on under the options dialog.
            answerQuestion.stop();
            question->cmdOK->click(); // "Yes"
        }
    });
    answerQuestion.start();
    // Starts as true so that the check below also fails if the options never open.
    bool breakRanInside = true;
    // Runs while the options are open inside Main(), so it catches a session that began too early,
    // which a check after Main() could not tell apart.
    OptionsAnswer options([&](frmOptions&) { breakRanInside = app.mainMenu()->IsInSession(); });
    ASSERT_EQ(app.Main(), KelvaraApp::StartResult::Running);

    EXPECT_TRUE(asked) << "a first start asks";
    EXPECT_EQ(options.seen, 1) << "Yes opens the options at once";
    EXPECT_EQ(options.parent, app.mainMenu());
    EXPECT_FALSE(breakRanInside) << "the first break begins after the options";
    EXPECT_TRUE(app.mainMenu()->IsInSession());
    app.mainMenu()->tmrNext.stop();
}
