/*
 * Drives frmMainMenu through a fake tray icon, a fake clock and a fake input probe, so that
 * balloons, menu entries, help files and reminders can be tried without a desktop tray or real
 * waiting. Tests emit tray events or trigger menu entries, call most timer handlers by hand after
 * moving the clock, then read the schedule state, the window and the actions stored in
 * KELVARA.STT. TrayTest covers the window by itself, while ReminderDue builds on BreakFixture to
 * act while a modal reminder blocks the tick that showed it. One test uses the real SystemTrayIcon
 * and emits the signals of the Qt icon inside it.
 */
#include "BreakFixture.h"
#include "FakeClock.h"
#include "KelvaraState.h"
#include "NextBreakWindow.h"
#include "OptionsAnswer.h"
#include "PlantedFiles.h"
#include "StatFileReader.h"
#include "StatRecord.h"
#include "SystemTrayIcon.h"
#include "TestFolders.h"
#include "TrayFakes.h"
#include "frmControl.h"
#include "frmControlSmall.h"
#include "frmMainMenu.h"
#include "frmNextBreak.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The wording is the tests' own, so a text matched in an assertion must have come through the
// language table. In the last entry %1 takes the statistics file's path and %2 the reason, such as
// "it is not a regular file".
constexpr char kTexts[] = "TrayTip,,Kelvara is stretching\r\n"
                          "TrayTipTime,,until your next stretch\r\n"
                          "TrayTipLeft,,minutes left\r\n"
                          "TrayTipOneMinute,,One minute to your stretch\r\n"
                          "OpenKelvara,,Open it\r\n"
                          "OptionsKelvara,,Its options\r\n"
                          "EndSession,,End it\r\n"
                          "QuitKelvara,,Leave it\r\n"
                          "ErrHelpFile,,The help file is missing.\r\n"
                          "ErrHelpViewer,,Nothing can show the help.\r\n"
                          "MessageBox,,Kelvara says\r\n"
                          "NoticeRecordNotSaved,,No record in %1: %2\r\n";

class TrayTest : public ::testing::Test
{
protected:
    // The fakes go in before AddToTray, because that call already sets the tips and the menu that
    // the first test looks for on the fake icon.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        state.lang.addLines(kTexts);
        window = std::make_unique<frmMainMenu>(state);
        auto trayIcon = std::make_unique<FakeTrayIcon>();
        // The raw pointer is taken before ownership moves to the window. It is for looking only
        // and must not be used after the window has let go of the icon.
        tray = trayIcon.get();
        window->setTrayIcon(std::move(trayIcon));
        window->setInputProbe(std::make_unique<FakeInputProbe>());
        // Stands in for the desktop's viewer: it notes the path before it answers, so a refused
        // attempt is found in `opened` as well.
        window->OpenHelpFile = [this](const QUrl& url) {
            opened.push_back(url.toLocalFile());
            return viewerOpens;
        };
        window->AddToTray();
    }

    // Closes the next message box once it shows and keeps its text.
    void answerNextMessage()
    {
        // Each call gets a new string, and the timer's function shares its ownership, so a late
        // timer can neither write to freed memory nor change the text of a later call.
        m_messageText = std::make_shared<QString>();
        QTimer::singleShot(0, [text = m_messageText] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *text = box->text();
                box->accept();
            }
        });
    }
    std::shared_ptr<QString> m_messageText = std::make_shared<QString>();

    // Kelvara asleep in the tray: minimised and hidden.
    void sleep()
    {
        window->showMinimized();
        // Runs the pending events so that the window has reacted to being minimised before a test
        // asks isInTray().
        QCoreApplication::processEvents();
    }

    // The Action of each record in file order. In these tests 1 is a break begun, 6 a reminder
    // cancelled and 7 a balloon closed without an answer.
    std::vector<int16_t> recordedActions() const
    {
        const QByteArray bytes = ReadFileBytes(QDir(folder.path()).filePath(QStringLiteral("KELVARA.STT")));
        std::vector<int16_t> actions;
        // Records have a fixed size and no separator. The condition leaves out a trailing piece
        // shorter than one record, so decoding never reads past the end of the bytes.
        for (qsizetype at = 0; at + StatRecord::kSize <= bytes.size(); at += StatRecord::kSize)
            actions.push_back(DecodeStatRecord(bytes.constData() + at).Action);
        return actions;
    }

    QTemporaryDir folder;
    FakeClock clock;
    // Built from the clock and the folder above, and itself used to build the window below.
    // Members are destroyed in reverse order, so the window goes first, while the state, clock and
    // folder still exist; keep this order.
    KelvaraState state{clock, folder.path()};
    std::unique_ptr<frmMainMenu> window;
    FakeTrayIcon* tray = nullptr;
    std::vector<QString> opened;
    bool viewerOpens = true;
};

} // namespace

TEST_F(TrayTest, AddingShowsTheIconWithTheFixedTipAndTheMenuWithTheLanguageCaptions)
{
    EXPECT_TRUE(tray->added);
    EXPECT_TRUE(tray->flag);
    EXPECT_FALSE(tray->addedIcon.isNull()) << "the window's icon, or the style's when kelvara.png is missing";
    // The fake keeps each tip it was given, so this checks the order too: the fixed name comes
    // first, then the text from the language table.
    EXPECT_EQ(tray->tips, QStringList({QStringLiteral("Kelvara"), QStringLiteral("Kelvara is stretching")}));

    frmMenu* menu = window->menuWindow();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("frmMenu"));
    EXPECT_FALSE(menu->isVisible());
    // Compares pointers: the tray shows the very menu that belongs to the hidden frmMenu window,
    // not a copy, so changes to its actions are seen in the tray.
    ASSERT_EQ(tray->menu, menu->mnuFile);
    QStringList entries;
    // Each entry becomes "name:caption" and a separator "-", so one comparison covers the order,
    // the object names and the captions.
    for (QAction* action : menu->mnuFile->actions())
        entries << (action->isSeparator() ? QStringLiteral("-")
                                          : action->objectName() + ':' + action->text());
    EXPECT_EQ(entries,
              QStringList({QStringLiteral("mnuOpen:Open it"), QStringLiteral("mnuOptions:Its options"),
                           QStringLiteral("-"), QStringLiteral("mnuEndSession:End it"),
                           QStringLiteral("mnuQuit:Leave it")}));
    EXPECT_EQ(menu->dash->objectName(), QStringLiteral("dash"));
}

TEST_F(TrayTest, TheTipIsSetOnlyWhenItsTextChanges)
{
    // What the every-second tick asks for across a minute's change and a
    // break on screen; only the changes reach the tray.
    const int32_t minutes[] = {12, 12, 12, 11, 11, -1, -1, 11};
    // Drops the two tips that SetUp's AddToTray already left in the list.
    tray->tips.clear();
    for (const int32_t m : minutes) {
        if (m < 0)
            window->SetTrayTip();
        else
            window->SetTrayTipTime(m);
    }
    EXPECT_EQ(tray->tips,
              QStringList({QStringLiteral("12 minutes left"), QStringLiteral("11 minutes left"),
                           QStringLiteral("Kelvara is stretching"), QStringLiteral("11 minutes left")}));
}

TEST_F(TrayTest, TipTellsTheTimeToTheNextBreak)
{
    // The cases sit on both sides of each change of wording. 125 minutes are 2 * 60 + 5, hence
    // "2:05", and the minutes are padded to two digits. The hour form starts at 61, so 60 still
    // reads "60 minutes left". Only 1 has the singular text; 0 uses the plural one.
    const struct
    {
        int32_t minutes;
        const char* tip;
    } cases[] = {
        {125, "2:05 until your next stretch"}, {65, "1:05 until your next stretch"},
        {61, "1:01 until your next stretch"},  {60, "60 minutes left"},
        {1, "One minute to your stretch"},     {0, "0 minutes left"},
    };
    for (const auto& c : cases) {
        window->SetTrayTipTime(c.minutes);
        EXPECT_EQ(tray->tip(), QString::fromLatin1(c.tip)) << c.minutes << " minutes";
    }
    window->SetTrayTip();
    EXPECT_EQ(tray->tip(), QStringLiteral("Kelvara is stretching"));
}

TEST_F(TrayTest, ClickedBalloonRecordsABegunBreakAndBringsTheMainWindowBack)
{
    sleep();
    ASSERT_TRUE(window->isInTray());
    clock.setTime(QTime(14, 0, 0));
    tray->showBalloon(QStringLiteral("Time to stretch"), QStringLiteral("Kelvara"), 0, 15000);
    // The time of showing is kept in seconds since midnight, so 14:00 is 50400. Once the balloon
    // is answered the value goes back to 0, which the tests read as no balloon waiting.
    EXPECT_DOUBLE_EQ(state.timer.BalloonShownAt, 14 * 3600.0);

    clock.advanceSeconds(4);
    emit tray->trayEvent(TrayIcon::BalloonClicked);
    EXPECT_EQ(state.timer.BalloonShownAt, 0);
    EXPECT_EQ(tray->balloonsHidden, 1);
    EXPECT_EQ(recordedActions(), std::vector<int16_t>{1});
    EXPECT_FALSE(window->isInTray());
    EXPECT_TRUE(window->isVisible());

    // Answered: the activity timer does not count it as cancelled later.
    clock.advanceSeconds(30);
    // 34 seconds after the balloon showed, well past the 15-second wait. Had the click not cleared
    // BalloonShownAt, this call would add a 6 behind the 1.
    window->tmrIdle_Timer();
    EXPECT_EQ(recordedActions(), std::vector<int16_t>{1});
}

TEST_F(TrayTest, BalloonClosedUnclickedRecordsUnansweredOnce)
{
    sleep();
    emit tray->trayEvent(TrayIcon::BalloonShown);
    // Closing both records the 7 and clears the waiting time, so the activity timer 20 seconds
    // later finds nothing left to count as cancelled.
    emit tray->trayEvent(TrayIcon::BalloonClosed);
    EXPECT_EQ(state.timer.BalloonShownAt, 0);
    clock.advanceSeconds(20);
    window->tmrIdle_Timer();
    EXPECT_EQ(recordedActions(), std::vector<int16_t>{7});
    EXPECT_TRUE(window->isInTray()) << "closing the balloon does not open kelvara";
}

// A statistics file that cannot take the record (here a FIFO, which would
// also have held the interface) is told once, as a notice that is no
// reminder: it records nothing and opens nothing.
TEST_F(TrayTest, ARecordThatCannotBeSavedIsToldOnceInTheTray)
{
    const QString stats = QDir(folder.path()).filePath(QStringLiteral("KELVARA.STT"));
    ASSERT_TRUE(MakeFifo(stats));
    sleep();
    // The captured output is thrown away. Capturing only keeps the messages of the failed saves
    // out of the test's own output.
    testing::internal::CaptureStderr();
    // Each round tries to store one record and fails. Two rounds with a single notice show that
    // the second failure stays silent in the tray.
    for (int i = 0; i < 2; ++i) {
        emit tray->trayEvent(TrayIcon::BalloonShown);
        emit tray->trayEvent(TrayIcon::BalloonClosed);
    }
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(tray->notices.size(), 1);
    EXPECT_EQ(tray->notices[0],
              QStringLiteral("Kelvara says: No record in %1: it is not a regular file").arg(stats));
    // Still minimised, so neither the failures nor the notice about them brought the window up.
    EXPECT_TRUE(window->isMinimized());
}

TEST_F(TrayTest, BalloonNobodyClicksCountsAsCancelledOnceAfterFifteenSeconds)
{
    // From 23:59:55, 15 seconds lead to 00:00:10. Subtracting seconds since midnight gives 10 -
    // 86395 = -86385, and only with a day's 86400 added is it 15 again. Without allowing for that,
    // the second balloon would never reach the limit.
    const QTime shownAt[] = {QTime(14, 0, 0), QTime(23, 59, 55)}; // the second waits across midnight
    for (const QTime& time : shownAt) {
        SCOPED_TRACE(time.toString().toStdString());
        // Starts each round with no statistics file, so the expected lists need not include the
        // record of the round before.
        QFile::remove(QDir(folder.path()).filePath(QStringLiteral("KELVARA.STT")));
        clock.set(QDateTime(QDate(2026, 3, 2), time));
        emit tray->trayEvent(TrayIcon::BalloonShown);

        clock.advanceSeconds(15);
        window->tmrIdle_Timer();
        EXPECT_TRUE(recordedActions().empty()) << "15 seconds are still within the wait";

        // Now 15.5 seconds have passed. Together with the check above, this fixes the limit as
        // more than 15 seconds, not 15 or more.
        clock.advanceMs(500);
        window->tmrIdle_Timer();
        EXPECT_EQ(recordedActions(), std::vector<int16_t>{6});
        EXPECT_EQ(state.timer.BalloonShownAt, 0);

        clock.advanceSeconds(5);
        window->tmrIdle_Timer();
        EXPECT_EQ(recordedActions(), std::vector<int16_t>{6}) << "counted once";
    }
}

TEST_F(TrayTest, EndThisSessionIsGreyedWhileAsleepAndAvailableDuringABreak)
{
    QAction* endSession = window->menuWindow()->mnuEndSession;
    window->showNormal();
    // The entry's state is brought up to date when the tray asks for the menu, so each change of
    // the window is followed by a request before isEnabled() is read.
    emit tray->trayEvent(TrayIcon::MenuRequest);
    EXPECT_TRUE(endSession->isEnabled());

    sleep();
    emit tray->trayEvent(TrayIcon::MenuRequest);
    EXPECT_FALSE(endSession->isEnabled());

    window->showNormal();
    emit tray->trayEvent(TrayIcon::MenuRequest);
    EXPECT_TRUE(endSession->isEnabled());
}

TEST_F(TrayTest, OpenBeginsTheBreakALoadedReminderOffersAndOtherwiseBringsTheMainWindow)
{
    sleep();
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "frmControlSmall" : "frmControl");
        // Cleared for each round, or the 1 left by the first reminder would let the second one
        // pass without an answer.
        state.schedule.StretchAction = 0;
        std::unique_ptr<frmControlBase> reminder;
        // Building the reminder is enough to make it count as loaded; it is never shown here. It
        // is destroyed at the end of each round, so the menu's Open after the loop meets no
        // reminder and brings the main window instead.
        if (small)
            reminder = std::make_unique<frmControlSmall>(state, &window->tmrNext);
        else
            reminder = std::make_unique<frmControl>(state, &window->tmrNext);
        emit tray->trayEvent(TrayIcon::OpenRequest);
        EXPECT_EQ(state.schedule.StretchAction, 1) << "the reminder's Begin Stretch";
        EXPECT_FALSE(small ? state.windows.SmallControlShowing : state.windows.ControlShowing);
        EXPECT_TRUE(window->isInTray()) << "the timer tick that showed the reminder opens the window";
    }

    window->menuWindow()->mnuOpen->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isInTray());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(TrayTest, OpenIgnoresAReminderWindowThatIsGone)
{
    sleep();
    {
        // The widget dies at the end of this block, yet the flag set below still says that a
        // reminder is showing. Opening then has to cope with a window that no longer exists, and
        // the main window is expected to stay in the tray.
        QWidget reminder;
        state.windows.Control = &reminder;
    }
    state.windows.ControlShowing = true;
    window->menuWindow()->mnuOpen_Click();
    EXPECT_TRUE(window->isInTray());
}

TEST_F(TrayTest, MenuEntriesReachTheMainWindow)
{
    frmMenu* menu = window->menuWindow();

    // Asked for while asleep, the options wait for the main window, which
    // comes back at once.
    sleep();
    menu->mnuOptions->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->OptionsRequested);
    EXPECT_FALSE(window->isInTray());

    // The request is still pending because no start tick has run since. It is reset so that the
    // check after the dialog tells whether DisplayOptions left a request behind.
    window->OptionsRequested = false;
    {
        // Must exist before DisplayOptions, which does not return until the dialog has been
        // answered. `seen` counts the dialogs it met.
        OptionsAnswer answer;
        window->DisplayOptions();
        EXPECT_EQ(answer.seen, 1) << "with the window open the options open at once";
        EXPECT_EQ(answer.parent, window.get());
    }
    EXPECT_FALSE(window->OptionsRequested);

    menu->mnuEndSession->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isInTray());

    menu->mnuQuit->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->QuitRequested);
    EXPECT_TRUE(window->AllowUnload);
}

TEST_F(TrayTest, OptionsAskedForWhileAsleepOpenAtTheNextStartTick)
{
    sleep();
    window->menuWindow()->mnuOptions->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->OptionsRequested);
    EXPECT_TRUE(window->tmrStartSession.isActive()) << "the window's return arms the start tick";

    // Set up before the tick, because the dialog opens and is answered within that call. The
    // request is cleared as it is served, so a later tick would not open the options again.
    OptionsAnswer answer;
    window->tmrStartSession_Timer();
    EXPECT_EQ(answer.seen, 1);
    EXPECT_FALSE(window->OptionsRequested);
}

TEST_F(TrayTest, OptionsAskedForWhileTheyAreOpenWaitInsteadOfOpeningTwice)
{
    window->show();
    QCoreApplication::processEvents();
    bool waitingInside = false;
    // This function runs while the dialog is up, inside DisplayOptions. The second request must
    // only set the flag: were another dialog opened here, it would become the active modal widget
    // and the comparison would fail.
    OptionsAnswer answer([&](frmOptions& dialog) {
        window->menuWindow()->mnuOptions_Click();
        waitingInside = window->OptionsRequested && QApplication::activeModalWidget() == &dialog;
    });
    window->DisplayOptions();
    EXPECT_EQ(answer.seen, 1) << "one dialog, not one inside the other";
    EXPECT_TRUE(waitingInside);
    // The open mark must be taken back once the dialog closes, or later requests would go on
    // waiting for a dialog that is gone.
    EXPECT_FALSE(state.dialogs.OptionsOpen);
}

TEST_F(TrayTest, AStartTickWhileTheOptionsAreOpenOpensNoSecondDialog)
{
    window->show();
    QCoreApplication::processEvents();
    bool sameDialogAfterTick = false;
    // Here the start tick comes while the dialog is up and a request is pending, the same pair
    // that opens the options at once when no dialog is showing.
    OptionsAnswer answer([&](frmOptions& dialog) {
        window->OptionsRequested = true;
        window->tmrStartSession_Timer();
        sameDialogAfterTick = QApplication::activeModalWidget() == &dialog;
    });
    window->cmdOptions->click();
    EXPECT_EQ(answer.seen, 1) << "one dialog, not one inside the other";
    EXPECT_TRUE(sameDialogAfterTick);
}

TEST_F(TrayTest, UnloadRemovesTheIcon)
{
    window->Form_Unload();
    EXPECT_TRUE(tray->removed);
}

TEST_F(TrayTest, HelpButtonsOpenTheHtmlHelpFirstThenTheOlderHelpFile)
{
    const QDir dir(folder.path());
    // Both Kelvara help files are present, so the first click shows which one is preferred. Vozi
    // has only the .hlp, so its button reaches the older kind.
    for (const char* name : {"Kelvara.chm", "Kelvara.hlp", "Vozi.hlp"})
        ASSERT_TRUE(WriteFileBytes(dir.filePath(QLatin1String(name)), "help"));
    EXPECT_TRUE(window->cmdHelp->isEnabled());
    EXPECT_TRUE(window->cmdVozi->isEnabled());

    window->cmdHelp->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), dir.filePath(QStringLiteral("Kelvara.chm")));
    EXPECT_FALSE(state.schedule.HelpShown) << "only the older help file counts as shown";

    viewerOpens = false;
    answerNextMessage();
    window->cmdVozi->click();
    ASSERT_EQ(opened.size(), 2u);
    // The path is in the list although the viewer refused it, because the hook notes it before
    // answering. HelpShown depends on the answer, not on the attempt.
    EXPECT_EQ(opened.back(), dir.filePath(QStringLiteral("Vozi.hlp")));
    EXPECT_FALSE(state.schedule.HelpShown) << "no viewer opened it";
    EXPECT_EQ(*m_messageText, QStringLiteral("Nothing can show the help."));

    viewerOpens = true;
    window->cmdVozi->click();
    EXPECT_TRUE(state.schedule.HelpShown);
}

TEST_F(TrayTest, WithoutAHelpFileOnlyTheWarningIsShown)
{
    QString title;
    QString text;
    // Runs inside the message box's event loop, while the click below is still waiting, so the two
    // strings it refers to are alive when it fills them.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->accept();
    });
    window->cmdHelp->click();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(title, QStringLiteral("Kelvara says"));
    EXPECT_EQ(text, QStringLiteral("The help file is missing."));
}

namespace {

// Kelvara asleep with a fake tray icon, and a reminder due at the next tick.
struct ReminderDue
{
    // Starts with a single default stretch, so that there is a break to run. The tests pass 1 and
    // 2 as the position to go through both settings.
    explicit ReminderDue(int16_t stretchNowPos) : f(std::vector<TestStretch>{TestStretch{}})
    {
        f.state->settings.StretchNowPos = stretchNowPos;
        f.state->settings.ShowCountdown = true; // the next-break window while asleep
        auto icon = std::make_unique<FakeTrayIcon>();
        tray = icon.get();
        f.window->setTrayIcon(std::move(icon));
        f.window->setInputProbe(std::make_unique<FakeInputProbe>());
        f.window->AddToTray();
        f.window->show();
        // Shown first and then sent to the tray, so that the window is asleep before the clock is
        // moved past the reminder.
        f.window->sendToTray();
        // The interval is in minutes; one second more puts the reminder just past due. With an
        // interval of 20, the clock moves 20 * 60 + 1 = 1201 seconds.
        f.clock.advanceSeconds(f.state->settings.Interval * 60 + 1);
        // Set after the clock has moved, so that the jump does not look like a whole interval
        // without activity.
        f.state->timer.LastActivity = f.clock.now();
    }

    // Runs the tick that shows the reminder; `whileWaiting` runs once the
    // reminder is up. Returns the reminder's answer.
    int tickWithReminder(const std::function<void(frmControlBase&)>& whileWaiting)
    {
        bool seen = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* reminder = qobject_cast<frmControlBase*>(QApplication::activeModalWidget());
            if (!reminder || seen)
                return;
            // Set before the call, because whileWaiting may itself process events and let the
            // watch fire again; the second firing then returns at once instead of running the
            // test's part twice.
            seen = true;
            whileWaiting(*reminder);
            if (reminder->isVisible()) // not answered: end the test's wait
                reminder->cmdDelay_Click(6);
        });
        watch.start();
        f.window->tmrPop_Timer();
        EXPECT_TRUE(seen) << "the reminder showed";
        return f.state->schedule.StretchAction;
    }

    std::vector<int16_t> recordedActions() const
    {
        std::vector<int16_t> actions;
        StatFileReader reader(f.folder.filePath(QStringLiteral("KELVARA.STT")));
        StatRecord record;
        // A file that cannot be opened gives an empty list, so a test that expects records fails
        // on the comparison.
        if (reader.open()) {
            while (reader.next(record))
                actions.push_back(record.Action);
        }
        return actions;
    }

    BreakFixture f;
    FakeTrayIcon* tray = nullptr;
};

} // namespace

TEST(TrayWhileReminderWaits, OpeningKelvaraBeginsTheBreakAtOnceAndNothingIsReplayedLater)
{
    // Every way of opening kelvara while the reminder waits.
    const struct
    {
        const char* what;
        std::function<void(ReminderDue&)> open;
    } openers[] = {
        {"a click on the tray icon",
         [](ReminderDue& due) { emit due.tray->trayEvent(TrayIcon::OpenRequest); }},
        {"the next-break window's picture",
         [](ReminderDue& due) {
             frmNextBreak* countdown = due.f.window->nextBreak().nextBreakWindow();
             ASSERT_NE(countdown, nullptr);
             countdown->imgStretch_DblClick();
         }},
        {"a second start of kelvara", [](ReminderDue& due) { due.f.window->openKelvara(); }},
    };
    for (const auto& opener : openers) {
        for (const int16_t position : {1, 2}) {
            SCOPED_TRACE(opener.what);
            SCOPED_TRACE(position);
            ReminderDue due(position);
            const int answer = due.tickWithReminder([&](frmControlBase& reminder) {
                opener.open(due);
                EXPECT_FALSE(reminder.isVisible()) << "answered at once, while it waited";
            });
            EXPECT_EQ(answer, 1);
            EXPECT_EQ(due.recordedActions(), std::vector<int16_t>{1});
            EXPECT_FALSE(due.f.window->isInTray());
            EXPECT_TRUE(due.f.window->isVisible());
            // The start tick is called by hand, so the test need not wait for the timer. The break
            // itself begins here; the reminder's answer only brought the window back.
            due.f.window->tmrStartSession_Timer();
            EXPECT_TRUE(due.f.window->IsInSession()) << "the break runs";

            // Nothing of the click is left to happen after the answer.
            QTest::qWait(50);
            EXPECT_TRUE(due.f.window->IsInSession());
            EXPECT_EQ(due.recordedActions(), std::vector<int16_t>{1});
        }
    }
}

TEST(TrayWhileReminderWaits, TheMenuWorksWhileTheReminderWaits)
{
    ReminderDue due(1);
    frmMenu* menu = due.f.window->menuWindow();
    const int answer = due.tickWithReminder([&](frmControlBase&) {
        emit due.tray->trayEvent(TrayIcon::MenuRequest);
        EXPECT_FALSE(menu->mnuEndSession->isEnabled()) << "no break is on screen";
        // Asked for while the reminder is modal. No start tick runs in this test, so the request
        // is still pending at the end, when OptionsRequested is checked.
        menu->mnuOptions->trigger();
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(answer, 1) << "the options open with the main window, which begins the break";
    EXPECT_TRUE(due.f.window->OptionsRequested);
    EXPECT_FALSE(due.f.window->isInTray());
}

TEST(TrayWhileReminderWaits, ExitEndsKelvaraAndCountsTheReminderAsCancelled)
{
    ReminderDue due(1);
    const int answer = due.tickWithReminder([&](frmControlBase&) {
        due.f.window->menuWindow()->mnuQuit->trigger();
        QCoreApplication::processEvents(); // the menu's entry
        // Called while tmrPop_Timer is still waiting for the reminder, so the quit asked for
        // through the menu is carried out in the middle of that wait and not after it.
        due.f.window->tmrStartSession_Timer();
    });
    EXPECT_EQ(answer, 6);
    EXPECT_TRUE(due.f.window->isUnloaded());
    EXPECT_EQ(due.recordedActions(), std::vector<int16_t>{6});
}

TEST(SystemTrayIcon, APressOnTheIconWhileTheBalloonShowsIsAPressOnTheIcon)
{
    using Reason = QSystemTrayIcon::ActivationReason;
    // messageClicked alone does not tell where the press was. If no activation follows, it was the
    // balloon; with Context or MiddleClick it was the icon and nothing is reported. With Trigger
    // the opening comes first and then BalloonClicked, and the order in `events` counts.
    const struct
    {
        const char* what;
        bool balloonReported; // Qt reports a click on the balloon first
        std::optional<Reason> activation;
        std::vector<int> events;
    } cases[] = {
        {"a click on the balloon", true, std::nullopt, {TrayIcon::BalloonClicked}},
        {"the right button on the icon", true, QSystemTrayIcon::Context, {}},
        {"the middle button on the icon", true, QSystemTrayIcon::MiddleClick, {}},
        {"the left button on the icon",
         true,
         QSystemTrayIcon::Trigger,
         {TrayIcon::OpenRequest, TrayIcon::BalloonClicked}},
        {"the left button, no balloon", false, QSystemTrayIcon::Trigger, {TrayIcon::OpenRequest}},
        {"the right button, no balloon", false, QSystemTrayIcon::Context, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SystemTrayIcon icon;
        // The Qt icon is a child object of SystemTrayIcon. Emitting its signals here takes the
        // place of real presses, so no tray is needed.
        auto* qtIcon = icon.findChild<QSystemTrayIcon*>();
        ASSERT_NE(qtIcon, nullptr);
        std::vector<int> events;
        QObject::connect(&icon, &TrayIcon::trayEvent, [&](int event) { events.push_back(event); });
        // As Qt's tray icon reports one press, all in one go.
        if (c.balloonReported)
            emit qtIcon->messageClicked();
        if (c.activation)
            emit qtIcon->activated(*c.activation);
        // The balloon's click is held back until the event loop runs, since an activation may
        // still follow in the same go. Without this call the first case would see no event.
        QCoreApplication::processEvents();
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(TrayTest, WithoutOlderHelpFilesTheBundledHelpBooksOpen)
{
    const QDir dir(folder.path());
    for (const char* name : {"help/Kelvara/index.html", "help/Vozi/index.html"})
        ASSERT_TRUE(WriteFileBytes(dir.filePath(QLatin1String(name)), "<html></html>"));

    window->cmdHelp->click();
    window->cmdVozi->click();

    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], dir.filePath(QStringLiteral("help/Kelvara/index.html")));
    EXPECT_EQ(opened[1], dir.filePath(QStringLiteral("help/Vozi/index.html")));
    // The books open through the same hook, and the viewer accepts them, yet they do not set
    // HelpShown as an opened Vozi.hlp does.
    EXPECT_FALSE(state.schedule.HelpShown);
}

TEST_F(TrayTest, AFolderUnderAHelpFilesNameIsPassedOver)
{
    const QDir dir(folder.path());
    // mkpath makes folders with the names of help files, so a check for mere existence would take
    // them. Kelvara still has a real book to fall back on; for Vozi both names are folders, which
    // leaves only the message about the missing file.
    ASSERT_TRUE(dir.mkpath(QStringLiteral("Kelvara.chm")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("Vozi.hlp")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("help/Vozi/index.html")));
    ASSERT_TRUE(WriteFileBytes(dir.filePath(QStringLiteral("help/Kelvara/index.html")), "<html></html>"));

    window->cmdHelp->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), dir.filePath(QStringLiteral("help/Kelvara/index.html")));

    answerNextMessage();
    window->cmdVozi->click();
    EXPECT_EQ(opened.size(), 1u) << "a folder is not opened";
    EXPECT_EQ(*m_messageText, QStringLiteral("The help file is missing."));
}

TEST_F(TrayTest, AHelpBookNoViewerCanShowGivesAMessage)
{
    ASSERT_TRUE(WriteFileBytes(QDir(folder.path()).filePath(QStringLiteral("help/Kelvara/index.html")), "x"));
    viewerOpens = false;
    answerNextMessage();
    window->cmdHelp->click();
    // One attempt was made and refused, so the message is about the viewer, not about a missing
    // file.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(*m_messageText, QStringLiteral("Nothing can show the help."));
}
