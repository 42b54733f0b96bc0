#include "FakeClock.h"
#include "KelvaraState.h"
#include "OptionsAnswer.h"
#include "SpecialFiles.h"
#include "StatRecord.h"
#include "TestFolders.h"
#include "TrayFakes.h"
#include "frmMainMenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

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
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        state.lang.addLines(kTexts);
        window = std::make_unique<frmMainMenu>(state);
        auto trayIcon = std::make_unique<FakeTrayIcon>();
        tray = trayIcon.get();
        window->setTrayIcon(std::move(trayIcon));
        window->setInputProbe(std::make_unique<FakeInputProbe>());
        window->OpenHelpFile = [this](const QUrl& url) {
            opened.push_back(url.toLocalFile());
            return viewerOpens;
        };
        window->AddToTray();
    }

    // Closes the next message box once it shows and keeps its text.
    void answerNextMessage()
    {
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
        QCoreApplication::processEvents();
    }

    std::vector<int16_t> recordedActions() const
    {
        const QByteArray bytes = ReadFileBytes(QDir(folder.path()).filePath(QStringLiteral("KELVARA.STT")));
        std::vector<int16_t> actions;
        for (qsizetype at = 0; at + StatRecord::kSize <= bytes.size(); at += StatRecord::kSize)
            actions.push_back(DecodeStatRecord(bytes.constData() + at).Action);
        return actions;
    }

    QTemporaryDir folder;
    FakeClock clock;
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
    EXPECT_EQ(tray->tips, QStringList({QStringLiteral("Kelvara"), QStringLiteral("Kelvara is stretching")}));

    frmMenu* menu = window->menuWindow();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("frmMenu"));
    EXPECT_FALSE(menu->isVisible());
    ASSERT_EQ(tray->menu, menu->mnuFile);
    QStringList entries;
    for (QAction* action : menu->mnuFile->actions())
        entries << (action->isSeparator() ? QStringLiteral("-")
                                          : action->objectName() + ':' + action->text());
    EXPECT_EQ(entries,
              QStringList({QStringLiteral("mnuOpen:Open it"), QStringLiteral("mnuOptions:Its options"),
                           QStringLiteral("-"), QStringLiteral("mnuEndSession:End it"),
                           QStringLiteral("mnuQuit:Leave it")}));
    EXPECT_EQ(menu->dash->objectName(), QStringLiteral("dash"));
}

TEST_F(TrayTest, TipTellsTheTimeToTheNextBreak)
{
    const struct
    {
        int32_t minutes;
        const char* tip;
    } cases[] = {
        {125, "2:5 until your next stretch"}, {65, "1:5 until your next stretch"},
        {61, "1:1 until your next stretch"},  {60, "60 minutes left"},
        {1, "One minute to your stretch"},    {0, "0 minutes left"},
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
    ASSERT_TRUE(window->isMinimized());
    clock.setTime(QTime(14, 0, 0));
    tray->showBalloon(QStringLiteral("Time to stretch"), QStringLiteral("Kelvara"), 0, 15000);
    EXPECT_DOUBLE_EQ(state.timer.BalloonShownAt, 14 * 3600.0);

    clock.advanceSeconds(4);
    emit tray->trayEvent(TrayIcon::BalloonClicked);
    EXPECT_EQ(state.timer.BalloonShownAt, 0);
    EXPECT_EQ(tray->balloonsHidden, 1);
    EXPECT_EQ(recordedActions(), std::vector<int16_t>{1});
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());

    // Answered: the activity timer does not count it as cancelled later.
    clock.advanceSeconds(30);
    window->tmrIdle_Timer();
    EXPECT_EQ(recordedActions(), std::vector<int16_t>{1});
}

TEST_F(TrayTest, BalloonClosedUnclickedRecordsUnansweredOnce)
{
    sleep();
    emit tray->trayEvent(TrayIcon::BalloonShown);
    emit tray->trayEvent(TrayIcon::BalloonClosed);
    EXPECT_EQ(state.timer.BalloonShownAt, 0);
    clock.advanceSeconds(20);
    window->tmrIdle_Timer();
    EXPECT_EQ(recordedActions(), std::vector<int16_t>{7});
    EXPECT_TRUE(window->isMinimized()) << "closing the balloon does not open kelvara";
}

// A statistics file that cannot take the record (here a FIFO, which would
// also have held the interface) is told once, as a notice that is no
// reminder: it records nothing and opens nothing.
TEST_F(TrayTest, ARecordThatCannotBeSavedIsToldOnceInTheTray)
{
    const QString stats = QDir(folder.path()).filePath(QStringLiteral("KELVARA.STT"));
    ASSERT_TRUE(MakeFifo(stats));
    sleep();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        emit tray->trayEvent(TrayIcon::BalloonShown);
        emit tray->trayEvent(TrayIcon::BalloonClosed);
    }
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(tray->notices.size(), 1);
    EXPECT_EQ(tray->notices[0],
              QStringLiteral("Kelvara says: No record in %1: it is not a regular file").arg(stats));
    EXPECT_TRUE(window->isMinimized());
}

TEST_F(TrayTest, BalloonNobodyClicksCountsAsCancelledOnceAfterFifteenSeconds)
{
    const QTime shownAt[] = {QTime(14, 0, 0), QTime(23, 59, 55)}; // the second waits across midnight
    for (const QTime& time : shownAt) {
        SCOPED_TRACE(time.toString().toStdString());
        QFile::remove(QDir(folder.path()).filePath(QStringLiteral("KELVARA.STT")));
        clock.set(QDateTime(QDate(2026, 3, 2), time));
        emit tray->trayEvent(TrayIcon::BalloonShown);

        clock.advanceSeconds(15);
        window->tmrIdle_Timer();
        EXPECT_TRUE(recordedActions().empty()) << "15 seconds are still within the wait";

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
    emit tray->trayEvent(TrayIcon::MenuRequest);
    EXPECT_TRUE(endSession->isEnabled());

    sleep();
    emit tray->trayEvent(TrayIcon::MenuRequest);
    EXPECT_FALSE(endSession->isEnabled());

    window->showNormal();
    emit tray->trayEvent(TrayIcon::MenuRequest);
    EXPECT_TRUE(endSession->isEnabled());
}

TEST_F(TrayTest, OpenBringsTheLoadedReminderForwardAndOtherwiseTheMainWindow)
{
    sleep();
    QWidget reminder;
    QWidget smallReminder;
    reminder.showMinimized();
    smallReminder.showMinimized();

    state.windows.Control = &reminder;
    state.windows.ControlShowing = true;
    state.windows.ControlSmall = &smallReminder;
    state.windows.SmallControlShowing = true;
    emit tray->trayEvent(TrayIcon::OpenRequest);
    EXPECT_FALSE(reminder.isMinimized());
    EXPECT_TRUE(smallReminder.isMinimized());
    EXPECT_TRUE(window->isMinimized()) << "the break waits for the reminder's answer";

    state.windows.ControlShowing = false;
    window->menuWindow()->mnuOpen_Click();
    EXPECT_FALSE(smallReminder.isMinimized());
    EXPECT_TRUE(window->isMinimized());

    state.windows.SmallControlShowing = false;
    window->menuWindow()->mnuOpen->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(TrayTest, OpenIgnoresAReminderWindowThatIsGone)
{
    sleep();
    {
        QWidget reminder;
        state.windows.Control = &reminder;
    }
    state.windows.ControlShowing = true;
    window->menuWindow()->mnuOpen_Click();
    EXPECT_TRUE(window->isMinimized());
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
    EXPECT_FALSE(window->isMinimized());

    window->OptionsRequested = false;
    {
        OptionsAnswer answer;
        window->DisplayOptions();
        EXPECT_EQ(answer.seen, 1) << "with the window open the options open at once";
        EXPECT_EQ(answer.parent, window.get());
    }
    EXPECT_FALSE(window->OptionsRequested);

    menu->mnuEndSession->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isMinimized());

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
    OptionsAnswer answer([&](frmOptions& dialog) {
        window->menuWindow()->mnuOptions_Click();
        waitingInside = window->OptionsRequested && QApplication::activeModalWidget() == &dialog;
    });
    window->DisplayOptions();
    EXPECT_EQ(answer.seen, 1) << "one dialog, not one inside the other";
    EXPECT_TRUE(waitingInside);
    EXPECT_FALSE(state.dialogs.OptionsOpen);
}

TEST_F(TrayTest, AStartTickWhileTheOptionsAreOpenOpensNoSecondDialog)
{
    window->show();
    QCoreApplication::processEvents();
    bool sameDialogAfterTick = false;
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
    EXPECT_FALSE(state.schedule.HelpShown);
}

TEST_F(TrayTest, AFolderUnderAHelpFilesNameIsPassedOver)
{
    const QDir dir(folder.path());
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
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(*m_messageText, QStringLiteral("Nothing can show the help."));
}
