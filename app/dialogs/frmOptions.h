#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

struct DialogContext;
class NumberField;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The dialogs the options open with their three buttons, each shown
// modally over the given parent. Each saves its own results, whatever the
// options dialog does afterwards. A button whose opener is empty is hidden.
struct OptionsSubDialogs
{
    std::function<void(QWidget* parent)> stretches; // "&Select Stretches"
    std::function<void(QWidget* parent)> messages;  // "Select &Messages"
    std::function<void(QWidget* parent)> music;     // "Select M&usic"
};

// "Options": when breaks come (an interval or fixed half-hour times), how
// many stretches a break has, which sounds play, and how a due break
// shows itself. The controls start from the settings record; OK stores them
// all in the record and saves it, Cancel and the close box store nothing.
// While the dialog exists the context's OptionsOpen is set.
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    frmOptions(DialogContext& context, OptionsSubDialogs subDialogs, QWidget* parent = nullptr);
    ~frmOptions() override;

    // Set by every change the user makes to a control; clear after loading.
    bool OptionsChanged = false;

    QGroupBox* frWhenToStretch = nullptr;
    std::array<QCheckBox*, 48> chkHour{};
    QPushButton* cmdSelect95 = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdSelectNone = nullptr;
    QLabel* lblOR = nullptr;
    QLabel* lblMinutes = nullptr;
    NumberField* spinInterval = nullptr;
    QLineEdit* txtInterval = nullptr;

    QGroupBox* frSounds = nullptr;
    QRadioButton* optSoundDuring = nullptr;
    QRadioButton* optSoundBetween = nullptr;
    QRadioButton* optSoundNone = nullptr;
    QPushButton* cmdSounds = nullptr;
    QCheckBox* chkWarningSound = nullptr;
    QCheckBox* chkVoiceInstr = nullptr;

    QPushButton* cmdSelectMessages = nullptr;

    QGroupBox* frGeneral = nullptr;
    QLabel* lblNumStretch = nullptr;
    NumberField* spinNumStretch = nullptr;
    QLineEdit* txtNumStretch = nullptr;
    QCheckBox* chkShowCountdown = nullptr;
    QCheckBox* chkShowMessages = nullptr;
    QCheckBox* chkShowStanding = nullptr;
    QCheckBox* chkSmartTimer = nullptr;
    QCheckBox* chkWarning = nullptr;

    QPushButton* cmdSelect = nullptr;

    QGroupBox* frTimeToStretch = nullptr;
    QLabel* lblTimeToStretch = nullptr;
    QRadioButton* optShowCenter = nullptr;
    QRadioButton* optShowLowerRight = nullptr;
    QRadioButton* optUseBalloon = nullptr;

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // Hidden; measures the translated captions of the boxes and options.
    QLabel* lblAuto = nullptr;

    void cmdSelect95_Click();
    void cmdSelectAll_Click();
    void cmdSelectNone_Click();
    void cmdSelect_Click();
    void cmdSelectMessages_Click();
    void cmdSounds_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void buildControls();
    void connectControls();
    void Form_Load();
    // The three enabling rules.
    void applyFixedTimesRule();
    void applySoundsRule();
    void applyMessagesRule();
    void numberChanged(QLineEdit* field);
    void checkHours(int first, int last);
    void storeSettings();

    DialogContext& m_context;
    OptionsSubDialogs m_subDialogs;
    int16_t m_sequenceCountAtLoad = 0;
};
