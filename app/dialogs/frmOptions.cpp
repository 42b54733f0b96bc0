/*
 * Edits the stretch settings in one dialog: Form_Load copies them into the controls, and
 * storeSettings copies them back once OK has passed its check. In between, signals keep two things
 * current: the OptionsChanged flag, without which OK closes and stores nothing, and the enabled
 * state of controls that depend on others. The signals are connected before the controls are
 * loaded, so loading raises the flag and has to clear it at its end. The sub-dialogs are callbacks
 * handed in by the caller, and an empty one hides its button.
 */
#include "frmOptions.h"

#include "ApplyLanguage.h"
#include "DialogContext.h"
#include "FormPlacement.h"
#include "NumberField.h"
#include "OptionsRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Returns the control it was given with its own type, so that creating, naming and assigning fit
// into one expression.
template <typename T> T* named(T* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& tip = {})
{
    auto* button = named(new QPushButton(caption, parent), name);
    button->setToolTip(tip);
    // With autoDefault on, Enter would press this button whenever it has the focus; turned off,
    // Enter goes to the default button, OK.
    button->setAutoDefault(false);
    return button;
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QGroupBox(caption, parent), name);
}

} // namespace

frmOptions::frmOptions(DialogContext& context, OptionsSubDialogs subDialogs, QWidget* parent)
    : QDialog(parent), m_context(context), m_subDialogs(std::move(subDialogs))
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildControls();
    connectControls();
    Form_Load();
}

frmOptions::~frmOptions()
{
    // Form_Load raises this flag and the destructor lowers it, so it is cleared whichever way the
    // dialog was closed.
    m_context.OptionsOpen = false;
}

void frmOptions::buildControls()
{
    // When To Stretch: an interval, or half-hour boxes in five columns of
    // ten in time order (the fifth column holds eight).
    frWhenToStretch = makeFrame(this, "frWhenToStretch", QStringLiteral("When To Stretch"));
    lblMinutes =
        named(new QLabel(QStringLiteral("Minutes between stretches:"), frWhenToStretch), "lblMinutes");
    spinInterval = new NumberField(QStringLiteral("txtInterval"), QStringLiteral("spinInterval"),
                                   kFieldCharacters, frWhenToStretch);
    // txtInterval is the text box of the field and not a control of its own: the text is read and
    // set through it, the bounds and the enabled state through spinInterval. txtNumStretch and
    // spinNumStretch are paired in the same way.
    txtInterval = spinInterval->textBox();
    lblMinutes->setBuddy(txtInterval);
    lblOR =
        named(new QLabel(QStringLiteral("or, pick specific times to stretch:"), frWhenToStretch), "lblOR");
    auto* hours = new QGridLayout;
    hours->setHorizontalSpacing(14);
    hours->setVerticalSpacing(2);
    for (int i = 0; i < kHalfHourBoxes; ++i) {
        // The boxes share one object name, so the index property is what tells them apart from
        // outside the array.
        chkHour[i] = named(new QCheckBox(frWhenToStretch), "chkHour");
        chkHour[i]->setProperty("index", i);
        // The grid fills downwards: box 9 ends column 0 in row 9, box 10 starts column 1 in row 0,
        // and box 47 lands in column 4, row 7.
        hours->addWidget(chkHour[i], i % 10, i / 10);
    }
    cmdSelect95 = makeButton(frWhenToStretch, "cmdSelect95", QStringLiteral("Select 9am-5pm"));
    cmdSelectAll = makeButton(frWhenToStretch, "cmdSelectAll", QStringLiteral("Select All"));
    cmdSelectNone = makeButton(frWhenToStretch, "cmdSelectNone", QStringLiteral("Select None"));

    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(lblMinutes);
    intervalRow->addWidget(spinInterval);
    intervalRow->addStretch();
    auto* selectRow = new QHBoxLayout;
    selectRow->addWidget(cmdSelect95);
    selectRow->addWidget(cmdSelectAll);
    selectRow->addWidget(cmdSelectNone);
    selectRow->addStretch();
    auto* whenLayout = new QVBoxLayout(frWhenToStretch);
    whenLayout->addLayout(intervalRow);
    whenLayout->addSpacing(4);
    whenLayout->addWidget(lblOR);
    whenLayout->addLayout(hours);
    whenLayout->addSpacing(4);
    whenLayout->addLayout(selectRow);
    whenLayout->addStretch();

    // Sounds.
    frSounds = makeFrame(this, "frSounds", QStringLiteral("Sounds"));
    // Radio buttons with the same parent exclude each other. The sound choices and the reminder
    // choices stay independent because they sit in different frames; moving one to another parent
    // would change its group.
    optSoundDuring =
        named(new QRadioButton(QStringLiteral("Play Music During Stretches"), frSounds), "optSoundDuring");
    optSoundBetween =
        named(new QRadioButton(QStringLiteral("Play Sound Between Stretches"), frSounds), "optSoundBetween");
    optSoundNone =
        named(new QRadioButton(QStringLiteral("No Sounds During Stretches"), frSounds), "optSoundNone");
    cmdSounds =
        makeButton(frSounds, "cmdSounds", QStringLiteral("Select M&usic"), QStringLiteral("Select Music"));
    chkWarningSound = named(new QCheckBox(QStringLiteral("Enable Sound When Time To Stretch"), frSounds),
                            "chkWarningSound");
    chkVoiceInstr =
        named(new QCheckBox(QStringLiteral("Play Voice Instructions"), frSounds), "chkVoiceInstr");
    auto* musicRow = new QHBoxLayout;
    musicRow->addWidget(optSoundDuring);
    musicRow->addStretch();
    musicRow->addWidget(cmdSounds);
    auto* soundsLayout = new QVBoxLayout(frSounds);
    soundsLayout->addLayout(musicRow);
    soundsLayout->addWidget(optSoundBetween);
    soundsLayout->addWidget(optSoundNone);
    soundsLayout->addSpacing(6);
    soundsLayout->addWidget(chkWarningSound);
    soundsLayout->addWidget(chkVoiceInstr);

    // General.
    frGeneral = makeFrame(this, "frGeneral", QStringLiteral("General"));
    lblNumStretch =
        named(new QLabel(QStringLiteral("Number of stretches per break:"), frGeneral), "lblNumStretch");
    spinNumStretch = new NumberField(QStringLiteral("txtNumStretch"), QStringLiteral("spinNumStretch"),
                                     kFieldCharacters, frGeneral);
    txtNumStretch = spinNumStretch->textBox();
    lblNumStretch->setBuddy(txtNumStretch);
    chkShowCountdown =
        named(new QCheckBox(QStringLiteral("Show Countdown Timer"), frGeneral), "chkShowCountdown");
    chkShowMessages =
        named(new QCheckBox(QStringLiteral("Show Messages After Stretches"), frGeneral), "chkShowMessages");
    chkShowStanding =
        named(new QCheckBox(QStringLiteral("Show Standing Stretches"), frGeneral), "chkShowStanding");
    chkSmartTimer =
        named(new QCheckBox(QStringLiteral("Use Smart Timer (don't stretch when idle)"), frGeneral),
              "chkSmartTimer");
    chkWarning = named(new QCheckBox(QStringLiteral("Enable 5 Second Warning"), frGeneral), "chkWarning");
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(lblNumStretch);
    numberRow->addWidget(spinNumStretch);
    numberRow->addStretch();
    auto* generalLayout = new QVBoxLayout(frGeneral);
    generalLayout->addLayout(numberRow);
    for (QCheckBox* box : {chkShowCountdown, chkShowMessages, chkShowStanding, chkSmartTimer, chkWarning})
        generalLayout->addWidget(box);
    generalLayout->addStretch();

    // Time To Stretch: how a due break shows itself.
    frTimeToStretch = makeFrame(this, "frTimeToStretch", QStringLiteral("Time To Stretch"));
    lblTimeToStretch =
        named(new QLabel(QStringLiteral("When It's Time To Stretch:"), frTimeToStretch), "lblTimeToStretch");
    optShowCenter = named(new QRadioButton(QStringLiteral("Show Stretch Now in the center"), frTimeToStretch),
                          "optShowCenter");
    optShowLowerRight =
        named(new QRadioButton(QStringLiteral("Show Stretch Now in the lower right"), frTimeToStretch),
              "optShowLowerRight");
    optUseBalloon =
        named(new QRadioButton(QStringLiteral("Use a balloon tool tip"), frTimeToStretch), "optUseBalloon");
    auto* timeOptions = new QHBoxLayout;
    timeOptions->setSpacing(18);
    for (QRadioButton* option : {optShowCenter, optShowLowerRight, optUseBalloon})
        timeOptions->addWidget(option);
    timeOptions->addStretch();
    auto* timeLayout = new QVBoxLayout(frTimeToStretch);
    timeLayout->addWidget(lblTimeToStretch);
    timeLayout->addLayout(timeOptions);

    cmdSelect = makeButton(this, "cmdSelect", QStringLiteral("&Select Stretches"),
                           QStringLiteral("Select which stretches appear"));
    // Hidden until Form_Load has seen whether the caller gave a dialog for it.
    cmdSelect->hide();
    cmdSelectMessages = makeButton(this, "cmdSelectMessages", QStringLiteral("Select &Messages"),
                                   QStringLiteral("Select which messages appear"));
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("Cancel"));

    lblAuto = named(new QLabel(QStringLiteral("lblAuto"), this), "lblAuto");
    // It stays hidden and outside the layouts; Form_Load hands it to ApplyLanguage, so it must
    // exist by then.
    lblAuto->hide();

    // The times on the left, sounds and general choices on the right, the
    // reminder's look across the whole width below them.
    auto* right = new QVBoxLayout;
    right->addWidget(frSounds);
    // The stretch factor gives spare height to the General frame, so the right column fills the
    // height of the taller times frame.
    right->addWidget(frGeneral, 1);
    auto* frames = new QHBoxLayout;
    frames->addWidget(frWhenToStretch);
    frames->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdSelectMessages);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addWidget(frTimeToStretch);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The window is held at its size hint, so controls that Form_Load hides leave no gap and the
    // user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmOptions::connectControls()
{
    // The flag only goes up here: switching a box on and off again still counts as a change.
    const auto changed = [this] { OptionsChanged = true; };
    for (QCheckBox* box : chkHour) {
        connect(box, &QCheckBox::toggled, this, changed);
        // Select All can run this rule once for each of the 48 boxes. Each run works from the
        // state of all boxes, so the order in which the signals arrive does not matter.
        connect(box, &QCheckBox::toggled, this, &frmOptions::applyFixedTimesRule);
    }
    for (QCheckBox* box : {chkWarningSound, chkVoiceInstr, chkShowCountdown, chkShowMessages, chkShowStanding,
                           chkSmartTimer, chkWarning})
        connect(box, &QCheckBox::toggled, this, changed);
    connect(chkShowMessages, &QCheckBox::toggled, this, &frmOptions::applyMessagesRule);
    for (QRadioButton* option : {optSoundDuring, optSoundBetween, optSoundNone}) {
        // A new choice toggles two buttons, the one left and the one taken, so the rule runs
        // twice. It reads the current state instead of the signal's argument, and the last run
        // settles the result.
        connect(option, &QRadioButton::toggled, this, changed);
        connect(option, &QRadioButton::toggled, this, &frmOptions::applySoundsRule);
    }
    for (QRadioButton* option : {optShowCenter, optShowLowerRight, optUseBalloon})
        connect(option, &QRadioButton::toggled, this, changed);
    // textChanged fires for setText as well as for typing, so text set by the program passes
    // through numberChanged too. The lambda carries the field along, since the signal itself does
    // not name it.
    for (QLineEdit* field : {txtInterval, txtNumStretch})
        connect(field, &QLineEdit::textChanged, this, [this, field] { numberChanged(field); });

    connect(cmdSelect95, &QPushButton::clicked, this, &frmOptions::cmdSelect95_Click);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmOptions::cmdSelectAll_Click);
    connect(cmdSelectNone, &QPushButton::clicked, this, &frmOptions::cmdSelectNone_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmOptions::cmdSelect_Click);
    connect(cmdSelectMessages, &QPushButton::clicked, this, &frmOptions::cmdSelectMessages_Click);
    connect(cmdSounds, &QPushButton::clicked, this, &frmOptions::cmdSounds_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
}

void frmOptions::Form_Load()
{
    m_context.OptionsOpen = true;
    ApplyLanguage(m_context.lang, this, lblAuto);
    const Settings& settings = m_context.settings();
    // Kept so that cmdOK_Click can tell whether the count has dropped to 0 while the dialog was
    // open.
    m_sequenceCountAtLoad = settings.SequenceCount;

    txtInterval->setText(QString::number(settings.Interval));
    txtNumStretch->setText(QString::number(settings.NumStretches));
    // The lower bound depends on the settings, the upper one is fixed. cmdOK_Click tests the text
    // against the same minimum once more before storing it.
    spinInterval->setBounds(IntervalLowerBound(settings.MinimumInterval), kIntervalUpper);
    spinNumStretch->setBounds(kNumStretchesLower, kNumStretchesUpper);

    switch (SoundChoiceOf(settings.Sound)) {
    case SoundChoice::None:
        optSoundNone->setChecked(true);
        break;
    case SoundChoice::Between:
        optSoundBetween->setChecked(true);
        break;
    case SoundChoice::During:
        optSoundDuring->setChecked(true);
        break;
    }
    switch (StretchNowChoiceOf(settings.StretchNowPos)) {
    case StretchNowChoice::Center:
        optShowCenter->setChecked(true);
        break;
    case StretchNowChoice::LowerRight:
        optShowLowerRight->setChecked(true);
        break;
    case StretchNowChoice::Balloon:
        optUseBalloon->setChecked(true);
        break;
    }
    chkShowMessages->setChecked(settings.ShowMessages);
    chkWarning->setChecked(settings.Warning);
    chkWarningSound->setChecked(settings.WarningSound);
    chkVoiceInstr->setChecked(settings.VoiceInstruction);
    chkSmartTimer->setChecked(settings.SmartTimer);
    chkShowStanding->setChecked(settings.ShowStanding);
    chkShowCountdown->setChecked(settings.ShowCountdown);

    // What the distribution leaves out is not offered; a button with no
    // dialog behind it is not offered either.
    chkVoiceInstr->setVisible(settings.VoiceAvailable);
    // Hiding a control does not change its check mark, so a stored choice that is not offered is
    // still read by storeSettings and written back as it was.
    optSoundDuring->setVisible(settings.MusicAvailable);
    // The music button needs both: music in the distribution and a dialog to open.
    cmdSounds->setVisible(settings.MusicAvailable && m_subDialogs.music);
    cmdSelect->setVisible(static_cast<bool>(m_subDialogs.stretches));
    cmdSelectMessages->setVisible(static_cast<bool>(m_subDialogs.messages));

    for (int i = 0; i < kHalfHourBoxes; ++i) {
        chkHour[i]->setText(HalfHourCaption(i, settings.Is24HourTime));
        chkHour[i]->setChecked(settings.TimeToStretch[i]);
    }

    // The rules are called by hand because toggled fires only on a change. If ShowMessages is
    // false, for instance, setChecked leaves the new box as it was, no signal comes, and the
    // messages button would stay enabled.
    applyFixedTimesRule();
    applySoundsRule();
    applyMessagesRule();
    // This has to follow the loading: the setText and setChecked calls above have raised the flag,
    // and without the reset an untouched dialog would be stored and saved.
    OptionsChanged = false;

    adjustSize();
    CenterForm(this);
}

void frmOptions::applyFixedTimesRule()
{
    bool anyChecked = false;
    for (const QCheckBox* box : chkHour)
        anyChecked = anyChecked || box->isChecked();
    // One checked time is enough to switch the interval off. The field and the smart timer box
    // keep their contents while disabled, and storeSettings still writes them.
    spinInterval->setEnabled(!anyChecked);
    chkSmartTimer->setEnabled(!anyChecked);
}

void frmOptions::applySoundsRule()
{
    const bool music = optSoundDuring->isChecked();
    cmdSounds->setEnabled(music);
    // Music and voice instructions cannot be edited together, but the voice box keeps its check
    // mark while disabled, so it comes back unchanged when another sound is chosen.
    chkVoiceInstr->setEnabled(!music);
}

void frmOptions::applyMessagesRule()
{
    cmdSelectMessages->setEnabled(chkShowMessages->isChecked());
}

void frmOptions::numberChanged(QLineEdit* field)
{
    OptionsChanged = true;
    // setText fires textChanged and so enters this method a second time. That ends there because
    // "1" does not read as negative; a replacement that did would recurse without end.
    if (ReadsNegative(field->text()))
        field->setText(QStringLiteral("1"));
}

void frmOptions::checkHours(int first, int last)
{
    // Boxes outside the range are cleared, so a selection replaces the earlier one instead of
    // adding to it. Both ends belong to the range: 2 and 4 check the boxes 2, 3 and 4.
    for (int i = 0; i < kHalfHourBoxes; ++i)
        chkHour[i]->setChecked(i >= first && i <= last);
}

void frmOptions::cmdSelect95_Click()
{
    // These are box numbers, not hours, and the last one is checked too.
    checkHours(kWorkdayFirstBox, kWorkdayLastBox);
}

void frmOptions::cmdSelectAll_Click()
{
    checkHours(0, kHalfHourBoxes - 1);
}

void frmOptions::cmdSelectNone_Click()
{
    // No number is both at least 0 and at most -1, so the range is empty and all boxes are
    // cleared.
    checkHours(0, -1);
}

void frmOptions::cmdSelect_Click()
{
    // Form_Load hides the button when there is no callback; the test keeps the slot from calling
    // an empty one however it is reached.
    if (m_subDialogs.stretches)
        m_subDialogs.stretches(this);
}

void frmOptions::cmdSelectMessages_Click()
{
    if (m_subDialogs.messages)
        m_subDialogs.messages(this);
}

void frmOptions::cmdSounds_Click()
{
    if (m_subDialogs.music)
        m_subDialogs.music(this);
}

void frmOptions::cmdOK_Click()
{
    // An untouched dialog closes without the interval check, so a stored interval below the
    // minimum does not hold the user here.
    if (!OptionsChanged) {
        accept();
        return;
    }
    const int16_t minimum = m_context.settings().MinimumInterval;
    // The check stands before storeSettings, so a refused interval leaves the settings as they
    // were and the dialog open with the focus on the field.
    if (IntervalBelowMinimum(txtInterval->text(), minimum)) {
        // With a minimum of 10 the text is built from the MinimumTime entry, the number 10 and the
        // Minutes entry, separated by spaces.
        m_context.messages.show(this, {QMessageBox::Information, m_context.LangText("MessageBox"),
                                       m_context.LangText("MinimumTime") + QLatin1Char(' ') +
                                           QString::number(minimum) + QLatin1Char(' ') +
                                           m_context.LangText("Minutes")});
        txtInterval->setFocus();
        return;
    }
    storeSettings();
    // storeSettings does not touch SequenceCount, so a drop comes from elsewhere while the dialog
    // was open. From 3 to 0 prompts; from 3 to 1, or 0 from the start, does not. The callback may
    // be unset and is tested before the call.
    if (m_sequenceCountAtLoad > 0 && m_context.settings().SequenceCount == 0 && m_context.showSelectPrompt)
        m_context.showSelectPrompt();
    // A store that cannot be written is reported; the values stay in effect.
    SaveDialogSettings(m_context, this);
    accept();
}

void frmOptions::cmdCancel_Click()
{
    // The contents of the controls are simply dropped, as nothing was stored yet. Whatever a
    // sub-dialog has already changed is not undone here.
    reject();
}

void frmOptions::storeSettings()
{
    // This refers to the settings in use and not to a copy, so the values count as soon as they
    // are assigned, before anything is saved.
    Settings& settings = m_context.settings();
    settings.Interval = FieldValue(txtInterval->text());
    settings.NumStretches = FieldValue(txtNumStretch->text());
    settings.ShowMessages = chkShowMessages->isChecked();
    settings.Warning = chkWarning->isChecked();
    settings.WarningSound = chkWarningSound->isChecked();
    settings.VoiceInstruction = chkVoiceInstr->isChecked();
    settings.SmartTimer = chkSmartTimer->isChecked();
    settings.ShowStanding = chkShowStanding->isChecked();
    settings.ShowCountdown = chkShowCountdown->isChecked();
    // Between is the starting value, so optSoundBetween needs no test of its own, and the result
    // is defined even if no button is checked.
    SoundChoice sound = SoundChoice::Between;
    if (optSoundNone->isChecked())
        sound = SoundChoice::None;
    else if (optSoundDuring->isChecked())
        sound = SoundChoice::During;
    settings.Sound = SoundOf(sound);
    // Center serves as the fallback in the same way for the place of the reminder.
    StretchNowChoice stretchNow = StretchNowChoice::Center;
    if (optShowLowerRight->isChecked())
        stretchNow = StretchNowChoice::LowerRight;
    else if (optUseBalloon->isChecked())
        stretchNow = StretchNowChoice::Balloon;
    settings.StretchNowPos = StretchNowPosOf(stretchNow);
    // Unchecked boxes are written as well, so a time that was set before and is now cleared does
    // not linger.
    for (int i = 0; i < kHalfHourBoxes; ++i)
        settings.TimeToStretch[i] = chkHour[i]->isChecked();
}
