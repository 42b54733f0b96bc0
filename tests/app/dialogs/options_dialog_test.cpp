/*
 * Drives the options dialog through its real controls and checks what OK writes to the settings
 * and to the settings file. The fixture builds a world of settings, store, language table, sound
 * and messages, then opens the dialog on it with show(), so a test keeps control while it is up.
 * Edits stay in the controls until OK; Cancel drops them. Tests read the settings in memory for
 * what is in effect and reopen the store from disk for what was saved. A test that needs other
 * settings sets them before open(), because the controls are loaded there.
 */
#include "DialogContext.h"
#include "FakeClock.h"
#include "NumberField.h"
#include "RecordingSoundDevice.h"
#include "RegistryStore.h"
#include "SettingsKey.h"
#include "SettingsPersistence.h"
#include "TestFolders.h"
#include "frmOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Lines in the form of the language file: two key fields, then the text, ended by CR and LF. These
// carry an empty second field, as they belong to no control. The message about the minimum is put
// together from two of them with the number between.
constexpr char kTexts[] = "MessageBox,,Kelvara\r\n"
                          "MinimumTime,,The time between stretches must be at least\r\n"
                          "Minutes,,minutes.\r\n"
                          "ErrSaveSettings,,Your settings could not be saved in %1.\r\n";

// What the options dialog works on, with the settings store at a path of
// the test's choosing.
struct OptionsWorld
{
    // The store's path is fixed here for the life of the world, so a test that wants another file
    // needs a new world. The texts are added in the body, when all members exist.
    explicit OptionsWorld(const QString& storeFile) : registry(storeFile) { lang.addLines(kTexts); }

    // The order matters: the settings context is built from the settings and the registry, and the
    // dialog context at the end from nearly everything above it.
    FakeClock clock;
    Settings settings;
    RegistryStore registry;
    SettingsContext settingsContext{settings, registry, QString()};
    LangTable lang;
    StretchTable stretches{};
    RecordingSoundDevice soundDevice;
    SoundContext sound{settings, soundDevice, clock, QString(), {}, {}, {}};
    DialogMessages messages;
    DialogContext context{settingsContext,           lang, stretches, sound, messages,
                          [] { return int16_t(0); }, {},   {}};
};

class OptionsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        useStore(dir.filePath(QStringLiteral("config/Veltrix/Kelvara.reg")));
    }

    // The dialog goes while the world it was built on still stands.
    void TearDown() override { dialog.reset(); }

    // A fresh world whose settings store is the given file, with settings
    // as a user might have them.
    void useStore(const QString& storeFile)
    {
        // The old dialog was built on the context of the old world, so it has to go before that
        // world is replaced below.
        dialog.reset();
        m_storeFile = storeFile;
        world = std::make_unique<OptionsWorld>(storeFile);
        world->messages.quiet();
        // Counts the calls in the fixture instead of opening a prompt. The count is not reset
        // here, so a test with several rounds sets it back itself.
        world->context.showSelectPrompt = [this] { ++prompts; };
        Settings& s = settings();
        // Tests rely on these starting values: the cancel tests expect an interval of 30 and a
        // sound of 1 to come back unchanged, and clicks on the boxes set here clear them.
        s.Interval = 30;
        s.NumStretches = 3;
        s.Sound = 1;
        s.StretchNowPos = 1;
        s.SequenceCount = 4;
        s.ShowMessages = true;
        s.SmartTimer = true;
        s.VoiceInstruction = true;
        s.ShowStanding = true;
    }

    Settings& settings() { return world->settings; }

    // Openers that note which dialog was asked for and over which window.
    OptionsSubDialogs recordingOpeners()
    {
        // Makes one opener per button. The name is a string literal and is captured as a pointer,
        // so it stays valid however long the dialog keeps the opener.
        const auto opener = [this](const char* name) {
            return [this, name](QWidget* parent) {
                opened << QLatin1String(name);
                parents.push_back(parent);
            };
        };
        // The order is stretches, messages, music, and tests that pass their own openers have to
        // keep to it.
        return {opener("stretches"), opener("messages"), opener("music")};
    }

    frmOptions& open() { return open(recordingOpeners()); }
    // The new dialog is built before the old one is destroyed by the assignment. The returned
    // reference holds until the next open() or useStore().
    frmOptions& open(OptionsSubDialogs openers)
    {
        dialog = std::make_unique<frmOptions>(world->context, std::move(openers));
        // show() rather than exec(): exec() would not return until the dialog was closed.
        dialog->show();
        QCoreApplication::processEvents();
        return *dialog;
    }

    // Types into a number field as a user would, after emptying it.
    static void type(QLineEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }

    bool storeWritten() const { return QFile::exists(m_storeFile); }
    // Reads through a second store on the same file, so the value comes from disk and not from the
    // world's own registry. A missing value gives -99999, which no test expects.
    int32_t stored(const QString& name) const
    {
        RegistryStore store(m_storeFile);
        const RegistryHandle key = store.OpenKey(HKEY_CURRENT_USER, kSettingsKey);
        const int32_t value = store.ReadNumber(key, name, -99999);
        store.CloseKey(key);
        return value;
    }

    int checkedHours() const
    {
        int n = 0;
        for (const QCheckBox* box : dialog->chkHour)
            n += box->isChecked();
        return n;
    }

    // The world is declared before the dialog, so it also outlives it when the members are
    // destroyed in reverse order.
    QTemporaryDir dir;
    std::unique_ptr<OptionsWorld> world;
    std::unique_ptr<frmOptions> dialog;
    QStringList opened;
    std::vector<QWidget*> parents;
    int prompts = 0;

private:
    QString m_storeFile;
};

} // namespace

// OK without an edit still accepts and closes the dialog but creates no settings file. That holds
// only if loading the controls leaves OptionsChanged clear.
TEST_F(OptionsDialogTest, OkWithoutChangesSavesNothing)
{
    frmOptions& d = open();
    EXPECT_FALSE(d.OptionsChanged) << "loading the controls is no change";
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(storeWritten()) << "nothing was saved";
    EXPECT_TRUE(world->messages.shown().empty());
}

TEST_F(OptionsDialogTest, ControlsStartFromTheSettings)
{
    Settings& s = settings();
    s.Interval = 25;
    s.NumStretches = 7;
    s.Sound = 2;
    // 6 selects the balloon option, while 2, stored by the next test, is the lower right one.
    s.StretchNowPos = 6;
    s.Warning = true;
    s.ShowCountdown = true;
    s.TimeToStretch[3] = true;
    frmOptions& d = open();
    EXPECT_EQ(d.txtInterval->text(), QStringLiteral("25"));
    EXPECT_EQ(d.txtNumStretch->text(), QStringLiteral("7"));
    EXPECT_TRUE(d.optSoundDuring->isChecked());
    EXPECT_TRUE(d.optUseBalloon->isChecked());
    EXPECT_TRUE(d.chkWarning->isChecked());
    EXPECT_FALSE(d.chkWarningSound->isChecked());
    EXPECT_TRUE(d.chkVoiceInstr->isChecked());
    EXPECT_TRUE(d.chkSmartTimer->isChecked());
    EXPECT_TRUE(d.chkShowStanding->isChecked());
    EXPECT_TRUE(d.chkShowCountdown->isChecked());
    EXPECT_TRUE(d.chkShowMessages->isChecked());
    EXPECT_EQ(checkedHours(), 1);
    EXPECT_TRUE(d.chkHour[3]->isChecked());
    EXPECT_FALSE(d.OptionsChanged);
    EXPECT_EQ(d.txtInterval->maxLength(), 3);
    EXPECT_EQ(d.txtNumStretch->maxLength(), 3);
    EXPECT_FALSE(d.lblAuto->isVisible()) << "the measuring label stays hidden";
}

TEST_F(OptionsDialogTest, OkStoresEveryControlAndSavesTheRecord)
{
    frmOptions& d = open();
    type(d.txtInterval, QStringLiteral("45"));
    type(d.txtNumStretch, QStringLiteral("4"));
    // The three sound options are stored as 0 for none, 1 for between and 2 for during.
    d.optSoundNone->click();
    d.optShowLowerRight->click();
    d.chkWarning->click();
    d.chkWarningSound->click();
    // ShowStanding starts as true in the fixture, so this click clears the box.
    d.chkShowStanding->click();
    d.chkShowCountdown->click();
    d.chkHour[0]->click();
    d.chkHour[47]->click();
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);

    EXPECT_EQ(d.result(), QDialog::Accepted);
    const Settings& s = settings();
    EXPECT_EQ(s.Interval, 45);
    EXPECT_EQ(s.NumStretches, 4);
    EXPECT_EQ(s.Sound, 0);
    EXPECT_EQ(s.StretchNowPos, 2);
    EXPECT_TRUE(s.Warning);
    EXPECT_TRUE(s.WarningSound);
    EXPECT_FALSE(s.ShowStanding);
    EXPECT_TRUE(s.ShowCountdown);
    // The half-hour boxes clicked above disable the smart timer box, yet its value has to come
    // through OK unchanged.
    EXPECT_TRUE(s.SmartTimer) << "a disabled box keeps and stores its check mark";
    EXPECT_TRUE(s.TimeToStretch[0]);
    EXPECT_TRUE(s.TimeToStretch[47]);
    EXPECT_FALSE(s.TimeToStretch[1]);

    EXPECT_EQ(stored(QStringLiteral("Interval")), 45);
    EXPECT_EQ(stored(QStringLiteral("NumStretches")), 4);
    EXPECT_EQ(stored(QStringLiteral("Sound")), 0);
    EXPECT_EQ(stored(QStringLiteral("StretchNowPos")), 2);
    EXPECT_EQ(stored(QStringLiteral("ShowCountdown")), 1);
    // Names in the store count from 1 and boxes from 0: box 0 is TimeToStretch1 and box 47 is
    // TimeToStretch48.
    EXPECT_EQ(stored(QStringLiteral("TimeToStretch1")), 1);
    EXPECT_EQ(stored(QStringLiteral("TimeToStretch2")), 0);
    EXPECT_EQ(stored(QStringLiteral("TimeToStretch48")), 1);
    EXPECT_EQ(prompts, 0) << "the stretches were not touched";
}

// The text is read as a number from its start. "12x" gives 12 and "abc" or nothing gives 0; halves
// go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. "1e9" is cut down to 999, and
// "9e1" is 90. A thousand sevens leave three in the field, while a negative entry is turned into 1
// in the field itself.
TEST_F(OptionsDialogTest, NumberFieldsReadWhateverIsTyped)
{
    const QString thousand(1000, QLatin1Char('7'));
    const struct
    {
        QString typed;
        QString shown; // the field's text after typing
        int16_t value; // what OK stores
    } cases[] = {
        {QStringLiteral("45"), QStringLiteral("45"), 45},
        {QStringLiteral("-5"), QStringLiteral("1"), 1},
        {QStringLiteral("abc"), QStringLiteral("abc"), 0},
        {QStringLiteral("2.5"), QStringLiteral("2.5"), 2},
        {QStringLiteral("3.5"), QStringLiteral("3.5"), 4},
        {QStringLiteral("1e9"), QStringLiteral("1e9"), 999},
        {QStringLiteral("9e1"), QStringLiteral("9e1"), 90},
        {QStringLiteral("12x"), QStringLiteral("12x"), 12},
        {QString(), QString(), 0},
        {thousand, QStringLiteral("777"), 777},
    };
    for (const auto& c : cases) {
        // Both fields go through every entry, as the same reading rules are expected of them. Each
        // round reopens the dialog with the values the round before has stored.
        for (const bool interval : {true, false}) {
            SCOPED_TRACE(c.typed.left(10).toStdString() + (interval ? " in the interval" : " in the count"));
            frmOptions& d = open();
            QLineEdit* field = interval ? d.txtInterval : d.txtNumStretch;
            type(field, c.typed);
            EXPECT_EQ(field->text(), c.shown);
            // This holds for the empty entry too, since the field held a number before it was
            // cleared.
            EXPECT_TRUE(d.OptionsChanged);
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            ASSERT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(interval ? settings().Interval : settings().NumStretches, c.value);
            EXPECT_EQ(stored(interval ? QStringLiteral("Interval") : QStringLiteral("NumStretches")),
                      c.value);
        }
    }
}

// setText() puts the text in as a whole, as pasting does, where type() sends single keys. Both
// ways have to end at three characters and at 1 for a negative number.
TEST_F(OptionsDialogTest, APastedLongTextIsCutToTheFieldAndANegativeOneBecomesOne)
{
    frmOptions& d = open();
    d.txtInterval->setText(QString(1000, QLatin1Char('8')));
    EXPECT_EQ(d.txtInterval->text(), QStringLiteral("888"));
    d.txtNumStretch->setText(QStringLiteral("-7.5"));
    EXPECT_EQ(d.txtNumStretch->text(), QStringLiteral("1"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(settings().Interval, 888);
    EXPECT_EQ(settings().NumStretches, 1);
}

TEST_F(OptionsDialogTest, TheMinimumIntervalRefusesLessAndStopsTheDownArrow)
{
    // Set before open(), as the arrow's lower bound is taken from the settings; the start value
    // lies one step above it.
    settings().MinimumInterval = 20;
    settings().Interval = 21;
    frmOptions& d = open();
    EXPECT_EQ(d.spinInterval->lower(), 20);

    d.spinInterval->stepDown();
    EXPECT_EQ(d.txtInterval->text(), QStringLiteral("20"));
    // The field is already at 20, so neither the button nor the Down key may lower it to 19.
    d.spinInterval->stepDown();
    QTest::keyClick(d.txtInterval, Qt::Key_Down);
    EXPECT_EQ(d.txtInterval->text(), QStringLiteral("20")) << "the arrow stops at the minimum";
    QTest::keyClick(d.txtInterval, Qt::Key_Up);
    EXPECT_EQ(d.txtInterval->text(), QStringLiteral("21"));

    // Typing can go below the bound that stops the arrows, so OK has to check the minimum again.
    // It refuses 15, keeps the dialog open with the entry and leaves the stored 21 alone.
    type(d.txtInterval, QStringLiteral("15"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    ASSERT_EQ(world->messages.shown().size(), 1u);
    const DialogMessages::Message& said = world->messages.shown().front();
    EXPECT_EQ(said.icon, QMessageBox::Information);
    EXPECT_EQ(said.title, QStringLiteral("Kelvara"));
    EXPECT_EQ(said.text, QStringLiteral("The time between stretches must be at least 20 minutes."));
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    // The text box passes its focus on to the field that holds it.
    EXPECT_TRUE(d.focusWidget() == d.txtInterval || d.focusWidget() == d.txtInterval->focusProxy());
    EXPECT_EQ(d.txtInterval->text(), QStringLiteral("15")) << "with the user's entry";
    EXPECT_EQ(settings().Interval, 21);
    EXPECT_FALSE(storeWritten());

    type(d.txtInterval, QStringLiteral("20"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(settings().Interval, 20);
    // Still the one message from the refused 15: an interval equal to the minimum is accepted
    // without a word.
    EXPECT_EQ(world->messages.shown().size(), 1u);
}

// A step reads the field's number first, limits it and then moves: "1e9" counts as 999 and goes
// down to 998, "abc" counts as 0 and goes up to 1. The page keys move by ten. The arrows hold the
// count at 99, although a larger one can be typed.
TEST_F(OptionsDialogTest, ArrowsStepTheFieldsWithinTheirBounds)
{
    const struct
    {
        bool interval;
        QString start;
        Qt::Key key;
        QString after;
    } cases[] = {
        {true, QStringLiteral("1"), Qt::Key_Down, QStringLiteral("1")},
        {true, QStringLiteral("998"), Qt::Key_Up, QStringLiteral("999")},
        {true, QStringLiteral("999"), Qt::Key_Up, QStringLiteral("999")},
        {true, QStringLiteral("1e9"), Qt::Key_Down, QStringLiteral("998")},
        {true, QStringLiteral("30"), Qt::Key_PageDown, QStringLiteral("20")},
        {false, QStringLiteral("98"), Qt::Key_Up, QStringLiteral("99")},
        {false, QStringLiteral("99"), Qt::Key_Up, QStringLiteral("99")},
        {false, QStringLiteral("1"), Qt::Key_Down, QStringLiteral("1")},
        {false, QStringLiteral("abc"), Qt::Key_Up, QStringLiteral("1")},
        {false, QStringLiteral("5"), Qt::Key_PageUp, QStringLiteral("15")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        frmOptions& d = open();
        QLineEdit* field = c.interval ? d.txtInterval : d.txtNumStretch;
        // Set directly, so the start text is in place in one go and the single key press below is
        // all that moves the number.
        field->setText(c.start);
        QTest::keyClick(field, c.key);
        EXPECT_EQ(field->text(), c.after);
    }
}

// While at least one half hour is checked, the interval and the smart timer are disabled; clearing
// the last box enables both again.
TEST_F(OptionsDialogTest, HalfHourButtonsAndTheFixedTimesRule)
{
    frmOptions& d = open();
    const struct
    {
        std::function<void()> act;
        const char* what;
        int checked;
        bool intervalEnabled;
    } steps[] = {
        {[&] { d.chkHour[5]->click(); }, "one box checked", 1, false},
        {[&] { d.chkHour[5]->click(); }, "the last box cleared", 0, true},
        {[&] { QTest::mouseClick(d.cmdSelectAll, Qt::LeftButton); }, "Select All", 48, false},
        {[&] { QTest::mouseClick(d.cmdSelect95, Qt::LeftButton); }, "9am-5pm after Select All", 17, false},
        {[&] { QTest::mouseClick(d.cmdSelectNone, Qt::LeftButton); }, "Select None", 0, true},
        {[&] { QTest::mouseClick(d.cmdSelect95, Qt::LeftButton); }, "9am-5pm alone", 17, false},
    };
    // The steps run in order on one dialog, each starting from what the one before left. That is
    // how "9am-5pm" after Select All shows that it also clears boxes, going from 48 to 17.
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(checkedHours(), step.checked) << step.what;
        EXPECT_EQ(d.txtInterval->isEnabled(), step.intervalEnabled) << step.what;
        EXPECT_EQ(d.chkSmartTimer->isEnabled(), step.intervalEnabled) << step.what;
    }
    // Box i stands for i times 30 minutes after midnight: 18 is 9:00 and 34 is 17:00. Both ends
    // count, which makes 17 boxes.
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(d.chkHour[i]->isChecked(), i >= 18 && i <= 34) << "box " << i;
    EXPECT_EQ(d.chkHour[18]->text(), QStringLiteral("9:00am"));
    EXPECT_EQ(d.chkHour[34]->text(), QStringLiteral("5:00pm"));
}

TEST_F(OptionsDialogTest, BoxCaptionsFollowTheClockStyleInFiveColumns)
{
    const struct
    {
        bool is24;
        int box;
        const char* caption;
    } cases[] = {
        {true, 0, "00:00"},    {true, 27, "13:30"},   {false, 0, "12:00am"},
        {false, 27, "1:30pm"}, {false, 19, "9:30am"}, {true, 47, "23:30"},
    };
    for (const auto& c : cases) {
        // The captions are made when the dialog is built, so each change of the clock style needs
        // a new open().
        settings().Is24HourTime = c.is24;
        frmOptions& d = open();
        EXPECT_EQ(d.chkHour[c.box]->text(), QLatin1String(c.caption)) << c.box;
        EXPECT_EQ(d.chkHour[c.box]->property("index").toInt(), c.box);
    }
    // Down the columns in time order: 12:00 am to 4:30 am, 5:00 am to 9:30 am, ...
    frmOptions& d = open();
    const auto column = [&](int box) { return d.chkHour[box]->x(); };
    const auto row = [&](int box) { return d.chkHour[box]->y(); };
    for (int first : {0, 10, 20, 30, 40}) {
        EXPECT_EQ(row(first), row(0)) << "box " << first << " heads a column";
        // 48 boxes in columns of ten leave the last column with eight, so its loop ends at box 47.
        for (int i = first + 1; i < std::min(first + 10, 48); ++i) {
            EXPECT_EQ(column(i), column(first)) << "box " << i;
            EXPECT_GT(row(i), row(i - 1)) << "box " << i;
        }
        // Skips the first column, which has none to its left to be compared with.
        if (first > 0) {
            EXPECT_GT(column(first), column(first - 10));
        }
    }
}

// The music button is enabled only while music during stretches is selected, and the voice box
// only while it is not. Disabling the box must not clear it, so OK still stores the voice setting
// as on.
TEST_F(OptionsDialogTest, MusicDisablesTheVoiceBoxWhichKeepsItsCheckMark)
{
    settings().Sound = 1;
    settings().VoiceInstruction = true;
    frmOptions& d = open();
    EXPECT_FALSE(d.cmdSounds->isEnabled());
    EXPECT_TRUE(d.chkVoiceInstr->isEnabled());

    d.optSoundDuring->click();
    EXPECT_TRUE(d.cmdSounds->isEnabled());
    EXPECT_FALSE(d.chkVoiceInstr->isEnabled());
    EXPECT_TRUE(d.chkVoiceInstr->isChecked());

    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(settings().Sound, 2);
    EXPECT_TRUE(settings().VoiceInstruction);
    EXPECT_EQ(stored(QStringLiteral("VoiceInstruction")), 1);

    // The stored 2 makes the second dialog open with music selected, so the click below tests the
    // way back.
    settings().Sound = 2;
    frmOptions& again = open();
    again.optSoundBetween->click();
    EXPECT_FALSE(again.cmdSounds->isEnabled());
    EXPECT_TRUE(again.chkVoiceInstr->isEnabled());
}

TEST_F(OptionsDialogTest, TheMessagesButtonFollowsTheMessagesBox)
{
    settings().ShowMessages = false;
    frmOptions& d = open();
    EXPECT_FALSE(d.cmdSelectMessages->isEnabled());
    d.chkShowMessages->click();
    EXPECT_TRUE(d.cmdSelectMessages->isEnabled());
    d.chkShowMessages->click();
    EXPECT_FALSE(d.cmdSelectMessages->isEnabled());
}

// A missing feature hides its controls rather than disabling them. The music button needs both the
// feature and an opener: with music but no openers the option stays visible and the button goes.
TEST_F(OptionsDialogTest, WhatIsNotOfferedIsHidden)
{
    const struct
    {
        bool voice, music, openers;
        bool voiceBox, musicOption, musicButton, stretchesButton, messagesButton;
    } cases[] = {
        {true, true, true, true, true, true, true, true},
        {false, true, true, false, true, true, true, true},
        {true, false, true, true, false, false, true, true},
        {false, false, true, false, false, false, true, true},
        {true, true, false, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "voice " << c.voice << " music " << c.music << " openers " << c.openers);
        settings().VoiceAvailable = c.voice;
        settings().MusicAvailable = c.music;
        // An empty set of openers stands for a caller that offers no sub-dialogs.
        frmOptions& d = c.openers ? open() : open(OptionsSubDialogs{});
        EXPECT_EQ(d.chkVoiceInstr->isVisible(), c.voiceBox);
        EXPECT_EQ(d.optSoundDuring->isVisible(), c.musicOption);
        EXPECT_EQ(d.cmdSounds->isVisible(), c.musicButton);
        EXPECT_EQ(d.cmdSelect->isVisible(), c.stretchesButton);
        EXPECT_EQ(d.cmdSelectMessages->isVisible(), c.messagesButton);
        EXPECT_TRUE(d.optSoundBetween->isVisible());
        EXPECT_TRUE(d.optSoundNone->isVisible());
    }
}

TEST_F(OptionsDialogTest, SubDialogsOpenOverTheOptions)
{
    // With another sound option the music button is disabled and a click on it would open nothing.
    settings().Sound = 2;
    frmOptions& d = open();
    QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
    QTest::mouseClick(d.cmdSelectMessages, Qt::LeftButton);
    QTest::mouseClick(d.cmdSounds, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList({"stretches", "messages", "music"}));
    for (QWidget* parent : parents)
        EXPECT_EQ(parent, &d);
    EXPECT_FALSE(d.OptionsChanged) << "a sub-dialog is no change of the options";
}

// A sub-dialog saves the whole settings record while the options hold an unsaved edit. The typed
// 50 is still only in the control at that time, so the file gets the sub-dialog's value and the
// old interval of 30.
TEST_F(OptionsDialogTest, ASubDialogsSaveSurvivesCancel)
{
    const struct
    {
        const char* button;
        std::function<void(Settings&)> change;
        QString value;
        int32_t expected;
    } cases[] = {
        {"cmdSelect",
         [](Settings& s) {
             // Slot 0 is unused, so 9 is Sequence1 and 8 is Sequence2, the value looked up in the
             // store.
             s.Sequence = {0, 9, 8};
             s.SequenceCount = 2;
         },
         QStringLiteral("Sequence2"), 8},
        {"cmdSelectMessages",
         [](Settings& s) {
             s.SplashSequence = {0, 3};
             s.SplashSequenceCount = 1;
         },
         QStringLiteral("SplashSequence1"), 3},
        {"cmdSounds", [](Settings& s) { s.CurrentSound = 5; }, QStringLiteral("CurrentSound"), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A store and a world of its own for each case, so nothing saved by an earlier case can
        // satisfy the checks.
        useStore(dir.filePath(QStringLiteral("%1/Kelvara.reg").arg(QLatin1String(c.button))));
        settings().Sound = 2;
        const auto saveOwn = [this, &c](QWidget*) {
            c.change(settings());
            SaveSettings(world->settingsContext);
        };
        // The same function serves all three buttons, because a case clicks a single one of them.
        frmOptions& d = open({saveOwn, saveOwn, saveOwn});
        type(d.txtInterval, QStringLiteral("50"));
        QTest::mouseClick(d.findChild<QPushButton*>(QLatin1String(c.button)), Qt::LeftButton);
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(stored(c.value), c.expected) << "what the sub-dialog saved stays saved";
        EXPECT_EQ(stored(QStringLiteral("Interval")), 30) << "the options' own change is not stored";
        EXPECT_EQ(settings().Interval, 30);
    }
}

// The three ways out have to act alike: rejected, with the settings unchanged in memory and no
// file written. An edit of a number, an option and a half-hour box is made first, so there is
// something to drop.
TEST_F(OptionsDialogTest, CancelEscapeAndTheCloseBoxStoreNothing)
{
    const std::function<void(frmOptions&)> closers[] = {
        [](frmOptions& d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); },
        [](frmOptions& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](frmOptions& d) { d.close(); },
    };
    for (const auto& close : closers) {
        frmOptions& d = open();
        type(d.txtInterval, QStringLiteral("55"));
        d.optSoundNone->click();
        d.chkHour[10]->click();
        close(d);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(settings().Interval, 30);
        EXPECT_EQ(settings().Sound, 1);
        EXPECT_FALSE(settings().TimeToStretch[10]);
        EXPECT_FALSE(storeWritten());
    }
}

// OK saves only when OptionsChanged is set, so a kind of control that failed to set it would lose
// the user's edit without notice.
TEST_F(OptionsDialogTest, EveryKindOfControlCountsAsAChange)
{
    const struct
    {
        const char* what;
        std::function<void(frmOptions&)> act;
    } changes[] = {
        {"check box", [](frmOptions& d) { d.chkWarning->click(); }},
        {"option button", [](frmOptions& d) { d.optShowLowerRight->click(); }},
        {"text box", [](frmOptions& d) { QTest::keyClicks(d.txtNumStretch, QStringLiteral("1")); }},
        {"half-hour box", [](frmOptions& d) { d.chkHour[30]->click(); }},
        {"arrow", [](frmOptions& d) { d.spinNumStretch->stepUp(); }},
    };
    for (const auto& c : changes) {
        frmOptions& d = open();
        c.act(d);
        EXPECT_TRUE(d.OptionsChanged) << c.what;
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(storeWritten()) << c.what;
        // Removes the file so that the next round has to write it again to pass.
        QFile::remove(dir.filePath(QStringLiteral("config/Veltrix/Kelvara.reg")));
    }
}

// The prompt depends on the count when the dialog opened and on the count at OK: only going from 4
// to 0 calls for it. OK without a change returns before that comparison.
TEST_F(OptionsDialogTest, TheSelectPromptComesWhenTheSequenceWasEmptiedMeanwhile)
{
    const struct
    {
        int16_t before, after;
        bool change;
        int prompts;
    } cases[] = {
        {4, 0, true, 1},  // emptied while open, OK with a change
        {4, 0, false, 0}, // OK without a change closes at once
        {0, 0, true, 0},  // it was empty already
        {4, 2, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before << " -> " << c.after);
        prompts = 0;
        // Has to be set before open(), as this is the count the dialog starts from; the opener
        // below changes it while the dialog is up.
        settings().SequenceCount = c.before;
        // A copy captured by value, so the opener does not depend on the loop variable.
        const int16_t after = c.after;
        frmOptions& d = open({[this, after](QWidget*) { settings().SequenceCount = after; }, {}, {}});
        QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
        if (c.change)
            d.chkWarning->click();
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_EQ(prompts, c.prompts);
    }
}

TEST_F(OptionsDialogTest, AStoreThatCannotBeWrittenIsReportedAndTheValuesStay)
{
    // A plain file where the store's folder should be: nothing can be written.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    ASSERT_TRUE(WriteFileBytes(blocker, "not a folder"));
    // The store's path leads through a plain file, so its folder cannot be created and the save
    // fails.
    useStore(blocker + QStringLiteral("/Veltrix/Kelvara.reg"));
    frmOptions& d = open();
    type(d.txtInterval, QStringLiteral("45"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);

    ASSERT_EQ(world->messages.shown().size(), 1u);
    const DialogMessages::Message& said = world->messages.shown().front();
    EXPECT_EQ(said.icon, QMessageBox::Warning);
    EXPECT_EQ(said.title, QStringLiteral("Kelvara"));
    EXPECT_TRUE(said.text.startsWith(QStringLiteral("Your settings could not be saved in")));
    EXPECT_TRUE(said.text.contains(QStringLiteral("blocker"))) << said.text.toStdString();
    // A failed save does not undo the edit or keep the dialog open: the warning names the place,
    // the new interval stays in memory and the dialog is accepted.
    EXPECT_EQ(settings().Interval, 45) << "the values stay in effect";
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// The flag is looked at after the dialog object is destroyed, not just after Cancel, so the test
// ties its end to the object's life.
TEST_F(OptionsDialogTest, OptionsOpenLastsAsLongAsTheDialog)
{
    EXPECT_FALSE(world->context.OptionsOpen);
    open();
    EXPECT_TRUE(world->context.OptionsOpen);
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    dialog.reset();
    EXPECT_FALSE(world->context.OptionsOpen);
}

TEST_F(OptionsDialogTest, TheLanguageFileNamesTheDialogAndItsControls)
{
    // Added before open(), since the captions are read while the dialog is built. The text after
    // the second comma is taken whole, with the comma inside it, and a ".ToolTip" suffix on the
    // control's name gives its tool tip.
    world->lang.addLines(
        "frmOptions,frmOptions,Einstellungen\r\n"
        "frmOptions,chkSmartTimer,Kluger Zeitgeber, der beim Nichtstun keine Pausen macht\r\n"
        "frmOptions,cmdSelect,&Dehnungen\r\n"
        "frmOptions,cmdSelect.ToolTip,Welche Dehnungen\r\n");
    frmOptions& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(d.chkSmartTimer->text(),
              QStringLiteral("Kluger Zeitgeber, der beim Nichtstun keine Pausen macht"));
    // A translated caption can be longer than the designed one, so the box has to be at least as
    // wide as its size hint or the text would be cut off.
    EXPECT_GE(d.chkSmartTimer->width(), d.chkSmartTimer->sizeHint().width()) << "the long caption fits";
    EXPECT_EQ(d.cmdSelect->toolTip(), QStringLiteral("Welche Dehnungen"));
}
