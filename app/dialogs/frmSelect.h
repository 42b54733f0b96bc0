#pragma once

#include "StretchSelection.h"

#include <QDialog>

struct DialogContext;
class OrderListWidget;
class PicturePreview;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

// "Select Stretches": which stretches a break shows and in which order,
// with a still picture of each and the length of its pauses. The order,
// the pause check box and the pause lengths are edited here and stored
// only by OK; Cancel and the close box drop them.
class frmSelect : public QDialog
{
    Q_OBJECT
public:
    // Builds the window and fills it from the settings and the stretch
    // table. With no stretch to choose from it says so (NoStretches) and
    // hasStretches() is false: the window is not to be shown.
    explicit frmSelect(DialogContext& context, QWidget* parent = nullptr);

    bool hasStretches() const { return m_hasStretches; }

    // Enables the pause field for a stretch with pause frames and shows its
    // pause length there; any other number shows "0" in a disabled field.
    void EnablePause(int number);

    // The pause lengths being edited, by stretch number.
    const PauseEdits& pauseEdits() const { return m_pauseEdits; }
    PicturePreview* preview() const { return m_preview; }

    QLabel* lblLeft = nullptr;
    QListWidget* lstLeft = nullptr;
    QLabel* lblRight = nullptr;
    OrderListWidget* lstRight = nullptr;
    QPushButton* cmdFromLeft = nullptr;
    QPushButton* cmdFromRight = nullptr;
    QToolButton* cmdUp = nullptr;
    QToolButton* cmdDown = nullptr;
    QPushButton* cmdReset = nullptr;
    QGroupBox* framePreview = nullptr;
    QLabel* imgPreview = nullptr;
    QCheckBox* chkPause = nullptr;
    QLabel* lblPauseFor = nullptr;
    QLineEdit* txtPause = nullptr;
    QSpinBox* spinPause = nullptr;
    QLabel* lblSeconds = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblAuto = nullptr;

    void cmdFromLeft_Click();
    void cmdFromRight_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdReset_Click();
    void lstLeft_Click();
    void lstRight_Click();
    void txtPause_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    enum class ListClicked
    {
        Left,
        Right
    };

    void buildControls();
    void Form_Load();
    void ShowPreview(int number);
    // Widens both lists to show the available titles whole.
    void fitListsToTitles();

    DialogContext& m_context;
    PicturePreview* m_preview = nullptr;
    PauseEdits m_pauseEdits{};
    ListClicked m_lastClicked = ListClicked::Left;
    bool m_settingPause = false;
    bool m_hasStretches = false;
};

// Opens the stretch selection modally over parent. True when it was closed
// with OK (the choice stored and the settings saved).
bool ShowStretchSelection(DialogContext& context, QWidget* parent);
