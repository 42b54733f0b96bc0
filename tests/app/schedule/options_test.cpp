/*
 * Opens the options from a main window whose break is running, and checks what an OK, a cancel or
 * a further dialog leaves behind in the settings, the registry file and the break. The dialogs are
 * modal, so the call that opens one returns only after it has closed. Whatever acts inside, an
 * OptionsAnswer or a timer, is therefore set up beforehand, notes what it sees in local variables,
 * and leaves most of the checking until the call is back.
 */
#include "BreakFixture.h"
#include "NextBreakWindow.h"
#include "OptionsAnswer.h"
#include "RegistryStore.h"
#include "SettingsKey.h"
#include "TestFolders.h"
#include "frmNextBreak.h"
#include "frmSounds.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

std::vector<TestStretch> ThreeStretches()
{
    // The last value is the duration in seconds, which the tick counts in the tests below rely on.
    return {{1, "One", 20}, {2, "Two", 20}, {3, "Three", 20}};
}

// A break of three stretches running on screen, five seconds into the first.
std::unique_ptr<BreakFixture> RunningBreak()
{
    auto f = std::make_unique<BreakFixture>(ThreeStretches());
    f->state->dialogMessages.quiet();
    Settings& settings = f->state->settings;
    settings.NumStretches = 3;
    settings.Sound = 0;
    // Differs from the 45 and 10 typed by the tests, so that each of them is a real change.
    settings.Interval = 30;
    f->window->show();
    f->window->StartFirstBreak();
    // A tick is a tenth of a second, so 50 of them make the five seconds.
    f->tickNext(50);
    return f;
}

int32_t StoredNumber(const BreakFixture& f, const QString& name)
{
    // A store of its own on the same file shows what was really saved, not what the running
    // program holds in memory. A missing value reads as -1.
    RegistryStore store(f.folder.filePath("Kelvara.reg"));
    const RegistryHandle key = store.OpenKey(HKEY_CURRENT_USER, kSettingsKey);
    const int32_t value = store.ReadNumber(key, name, -1);
    store.CloseKey(key);
    return value;
}

QString StoredText(const BreakFixture& f, const QString& name)
{
    RegistryStore store(f.folder.filePath("Kelvara.reg"));
    const RegistryHandle key = store.OpenKey(HKEY_CURRENT_USER, kSettingsKey);
    // The default is a text no test expects, so a value that was never saved cannot pass for a
    // stored one.
    const QString value = store.ReadString(key, name, QStringLiteral("(none)"));
    store.CloseKey(key);
    return value;
}

} // namespace

TEST(OptionsFromTheMainWindow, ANewIntervalDuringABreakSetsTheSpanAndTheBreakResumesWhereItWas)
{
    auto f = RunningBreak();
    ASSERT_TRUE(f->window->IsInSession());
    ASSERT_TRUE(f->window->cmdOptions->isEnabled());
    const int16_t stretch = f->state->playback.CurrentStretch;
    const int16_t shown = f->state->schedule.StretchesShown;
    ASSERT_GT(stretch, 0);
    // No whole number of minutes gives 1234 seconds, so any recalculation of the span shows.
    f->state->timer.NextBreakSpan = 1234;

    bool haltedInside = false;
    qsizetype commandsBefore = 0;
    OptionsAnswer answer([&](frmOptions& d) {
        // Kept in a variable because the break has resumed by the time the checks run.
        haltedInside = !f->window->tmrNext.isActive() && f->state->playback.AniClosed;
        // Counting from here leaves out the commands that started the clip before the dialog
        // opened, so the "play repeat" looked for later must come from the resumed break.
        commandsBefore = f->clips->commands.size();
        // 90 s is far more than the 20 s of the stretch. Had the stretch kept its old start time,
        // it would be over as soon as the break resumes.
        f->clock.advanceSeconds(90); // the user takes a while
        d.txtInterval->setText(QStringLiteral("45"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(f->window->cmdOptions, Qt::LeftButton);

    EXPECT_EQ(answer.seen, 1);
    EXPECT_EQ(answer.parent, f->window.get());
    EXPECT_TRUE(haltedInside) << "the break is halted while the dialog is open";
    EXPECT_EQ(f->state->settings.Interval, 45);
    EXPECT_EQ(StoredNumber(*f, QStringLiteral("Interval")), 45);
    // The setting is in minutes and the span in seconds: 45 * 60 = 2700.
    EXPECT_EQ(f->state->timer.NextBreakSpan, 45 * 60) << "the next-break span follows the interval";

    // The break resumes with the same stretch, which starts its full duration again.
    EXPECT_TRUE(f->window->IsInSession());
    EXPECT_TRUE(f->window->tmrNext.isActive());
    EXPECT_EQ(f->state->playback.CurrentStretch, stretch);
    EXPECT_EQ(f->state->schedule.StretchesShown, shown);
    EXPECT_DOUBLE_EQ(f->state->playback.StretchStartTime, PlatformTimer(f->clock));
    EXPECT_TRUE(f->clips->commands.mid(commandsBefore).join(' ').contains(QStringLiteral("play repeat")))
        << f->clips->commands.join(", ").toStdString();
    f->tickNext(195);
    EXPECT_EQ(f->state->schedule.StretchesShown, shown) << "19.5 s after resuming the stretch still runs";
    // 195 + 10 ticks are 20.5 s, just past the end of this stretch and far from the end of the
    // next, so the count rises by exactly one.
    f->tickNext(10);
    EXPECT_EQ(f->state->schedule.StretchesShown, shown + 1) << "and it ends after its 20 s";
}

TEST(OptionsFromTheMainWindow, TheSpanChangesOnlyWithTheInterval)
{
    const struct
    {
        const char* what;
        // Each answer ends with Cancel or OK itself, and only the last row both changes the
        // interval and confirms it: 10 minutes become 600 seconds.
        std::function<void(frmOptions&)> answer;
        int32_t span;
    } cases[] = {
        {"Cancel after typing",
         [](frmOptions& d) {
             d.txtInterval->setText(QStringLiteral("45"));
             d.cmdCancel->click();
         },
         1234},
        {"OK with another change",
         [](frmOptions& d) {
             d.optSoundNone->click();
             d.cmdOK->click();
         },
         1234},
        {"OK with the interval",
         [](frmOptions& d) {
             d.txtInterval->setText(QStringLiteral("10"));
             d.cmdOK->click();
         },
         600},
    };
    for (const auto& c : cases) {
        // A new break for each row brings the interval back to 30, so no row sees what an earlier
        // one saved.
        auto f = RunningBreak();
        f->state->timer.NextBreakSpan = 1234;
        OptionsAnswer answer(c.answer);
        f->window->cmdOptions_Click();
        EXPECT_EQ(answer.seen, 1) << c.what;
        EXPECT_EQ(f->state->timer.NextBreakSpan, c.span) << c.what;
        EXPECT_TRUE(f->window->tmrNext.isActive()) << c.what;
    }
}

TEST(OptionsFromTheMainWindow, TheCountdownSettingLoadsOrUnloadsTheNextBreakWindow)
{
    auto f = RunningBreak();
    const Settings& settings = f->state->settings;
    ASSERT_EQ(f->state->windows.NextBreakShowing, settings.ShowCountdown);
    // Each round flips the setting, so two rounds cover loading and unloading whichever value it
    // starts with.
    for (int round = 0; round < 2; ++round) {
        // A copy is needed, since settings is a reference and changes with the OK below.
        const bool before = settings.ShowCountdown;
        OptionsAnswer answer([](frmOptions& d) {
            d.chkShowCountdown->click();
            d.cmdOK->click();
        });
        f->window->cmdOptions_Click();
        ASSERT_EQ(settings.ShowCountdown, !before);
        EXPECT_EQ(f->state->windows.NextBreakShowing, !before) << "round " << round;
        // The pointer may be null, and then there is no window whose visibility could be checked.
        if (frmNextBreak* countdown = f->window->nextBreak().nextBreakWindow()) {
            EXPECT_FALSE(countdown->isVisible()) << "it shows once kelvara sleeps";
        }
    }
}

TEST(OptionsFromTheMainWindow, StretchesChosenWhileNoneWereStartShowing)
{
    BreakFixture f(ThreeStretches());
    f.state->dialogMessages.quiet();
    Settings& settings = f.state->settings;
    // Emptied before the break starts, so that it opens with the prompt instead of a clip.
    settings.Sequence = {};
    settings.SequenceCount = 0;
    f.window->show();
    f.window->StartFirstBreak();
    ASSERT_TRUE(f.window->lblStanding->isVisible()) << "the prompt to select stretches";
    ASSERT_FALSE(f.window->cmdNext->isEnabled());

    // Stands in for the selection dialog: the button in the options calls this function, which
    // changes the sequence directly.
    f.window->OptionsOpeners.stretches = [&settings](QWidget*) {
        // Entry 0 is a filler that the count leaves out. The two chosen stretches, 2 and 3, stand
        // at places 1 and 2.
        settings.Sequence = {0, 2, 3};
        settings.SequenceCount = 2;
    };
    OptionsAnswer answer([](frmOptions& d) { d.cmdSelect->click(); });
    f.window->cmdOptions_Click();

    EXPECT_EQ(answer.seen, 1);
    // CurrentStretch is a place in Stretches, while the sequence names stretches by Number, so the
    // number is looked up before comparing. Either one is accepted, as the order is left open.
    const int16_t shown = f.state->Stretches[f.state->playback.CurrentStretch].Number;
    EXPECT_TRUE(shown == 2 || shown == 3) << "a stretch of the new sequence, not " << shown;
    EXPECT_FALSE(f.window->lblStanding->isVisible()) << "the prompt gives way to the clip";
    EXPECT_TRUE(f.window->picAni()->isVisible());
    EXPECT_TRUE(f.window->cmdNext->isEnabled());
    EXPECT_TRUE(f.window->cmdPrev->isEnabled());
    EXPECT_EQ(f.state->schedule.StretchesShown, 0);
    EXPECT_TRUE(f.window->tmrNext.isActive()) << "and the break runs";
}

TEST(OptionsFromTheMainWindow, AnEmptySequenceBringsTheSelectPrompt)
{
    auto f = RunningBreak();
    Settings& settings = f->state->settings;
    // The opposite way: a break with stretches to show loses them all while the options are open.
    f->window->OptionsOpeners.stretches = [&settings](QWidget*) {
        settings.Sequence = {};
        settings.SequenceCount = 0;
    };
    OptionsAnswer answer([](frmOptions& d) { d.cmdSelect->click(); });
    f->window->cmdOptions_Click();
    EXPECT_EQ(answer.seen, 1);
    EXPECT_TRUE(f->window->lblStanding->isVisible());
    EXPECT_FALSE(f->window->lblStanding->text().isEmpty());
    EXPECT_FALSE(f->window->cmdNext->isEnabled());
}

TEST(OptionsFromTheMainWindow, TheDialogsReachBackToTheMainWindow)
{
    auto f = RunningBreak();
    DialogContext& dialogs = f->state->dialogs;
    ASSERT_TRUE(dialogs.showSelectPrompt);
    ASSERT_TRUE(dialogs.unloadDoneWindow);
    dialogs.showSelectPrompt();
    EXPECT_TRUE(f->window->lblStanding->isVisible());

    // A dialog can close the end-of-break window while it is open.
    f->state->settings.NumStretches = 1;
    // With the number of stretches cut to one during the break, the end of the current stretch is
    // the end of the break.
    f->state->settings.ShowMessages = false;
    bool closedByTheCall = false;
    QTimer watcher;
    watcher.setInterval(0);
    // The end-of-break window opens inside tickNext below, which gets no further while that window
    // waits. The timer fires from the window's own event loop and closes it from there.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!f->state->windows.DoneShowing)
            return;
        // Stopped before the call, so that a timeout arriving during the unloading cannot run this
        // a second time.
        watcher.stop();
        dialogs.unloadDoneWindow();
        closedByTheCall = !f->state->windows.DoneShowing;
    });
    watcher.start();
    // 200 ticks are 20 s, a full stretch, on top of the five seconds RunningBreak has already
    // spent.
    f->tickNext(200); // the stretch ends, and with it the break of one stretch
    watcher.stop();
    EXPECT_TRUE(closedByTheCall);
    EXPECT_FALSE(f->window->IsInSession());

    // The callbacks lead into the window, so they must be empty once it is destroyed. The context
    // itself belongs to the state, which keeps the dialogs reference valid.
    f->window.reset();
    EXPECT_FALSE(dialogs.showSelectPrompt) << "nothing calls into a window that is gone";
    EXPECT_FALSE(dialogs.unloadDoneWindow);
}

TEST(OptionsFromTheMainWindow, TheSelectionButtonsOpenTheirDialogsOverTheOptions)
{
    struct Case
    {
        const char* dialog;
        // A pointer to member names the button before any dialog exists. It is applied to the open
        // dialog inside the answer.
        QPushButton* frmOptions::*button;
    } cases[] = {
        {"frmSelect", &frmOptions::cmdSelect},
        {"frmSelectSplash", &frmOptions::cmdSelectMessages},
    };
    auto f = RunningBreak();
    f->state->settings.ShowMessages = true;
    // One hint picture, so that the message selection has something to offer.
    QImage hint(40, 30, QImage::Format_RGB32);
    hint.fill(Qt::darkCyan);
    ASSERT_TRUE(hint.save(f->folder.filePath(QStringLiteral("SPLASH01.DAT")), "BMP"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        bool offered = false;
        QString openedOver;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The options are a modal window too and are seen here first. The name check lets them
            // pass until the dialog opened by the button is on top.
            if (!modal || modal->objectName() != QLatin1String(c.dialog))
                return;
            // Read before closing, while the dialog and its parent are sure to exist.
            openedOver = QString::fromLatin1(modal->parentWidget()->metaObject()->className());
            modal->close();
        });
        watcher.start();
        OptionsAnswer answer([&](frmOptions& d) {
            QPushButton* button = d.*c.button;
            offered = button->isVisible() && button->isEnabled();
            button->click();
        });
        f->window->cmdOptions_Click();
        watcher.stop();

        EXPECT_EQ(answer.seen, 1);
        EXPECT_TRUE(offered);
        EXPECT_EQ(openedOver, QStringLiteral("frmOptions")) << "the dialog opens over the options";
    }
    EXPECT_TRUE(f->state->dialogMessages.shown().empty());
}

TEST(OptionsFromTheMainWindow, SelectMusicOpensTheMusicSelectionWhoseChoiceOutlivesACancel)
{
    auto f = RunningBreak();
    Settings& settings = f->state->settings;
    const QString sounds = f->folder.filePath(QStringLiteral("Sounds"));
    ASSERT_TRUE(WriteFileBytes(sounds + QStringLiteral("/rain.mp3"), "song"));
    settings.SoundDirectory = sounds;

    bool overTheOptions = false;
    OptionsAnswer answer([&](frmOptions& d) {
        QTest::mouseClick(d.optSoundDuring, Qt::LeftButton);
        // Queued before the click on cmdSounds, because that click does not return until the music
        // selection closes. The timer fires inside the selection's event loop, while d is still
        // open and the reference to it good.
        QTimer::singleShot(0, [&overTheOptions, &d] {
            auto* music = qobject_cast<frmSounds*>(QApplication::activeModalWidget());
            ASSERT_TRUE(music) << "Select Music opens the music selection";
            overTheOptions = music->parentWidget() == &d;
            QTest::mouseClick(music->cmdFromLeft, Qt::LeftButton);
            QTest::mouseClick(music->cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(d.cmdSounds, Qt::LeftButton);
        // Reached only after the music selection has closed with OK, so the cancel comes after its
        // choice was made.
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    QTest::mouseClick(f->window->cmdOptions, Qt::LeftButton);

    ASSERT_EQ(answer.seen, 1);
    EXPECT_TRUE(overTheOptions) << "shown over the options";
    EXPECT_EQ(settings.Sound, 0) << "the options themselves were cancelled";
    // The list of songs is filled from place 1, hence SoundFile1 as the name in the registry.
    EXPECT_EQ(settings.SoundList[1].SoundFile, sounds + QStringLiteral("/rain.mp3"));
    EXPECT_EQ(StoredText(*f, QStringLiteral("SoundFile1")), sounds + QStringLiteral("/rain.mp3"))
        << "the music selection saved its own choice";
    // A stored 0 differs from the -1 of a missing value, so this also shows that the setting is in
    // the file.
    EXPECT_EQ(StoredNumber(*f, QStringLiteral("Sound")), 0);
}
