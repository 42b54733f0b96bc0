/*
 * Edits the order of a break's stretches and the length of their pauses. The constructor builds
 * and connects the controls, then Form_Load fills them from the settings and the stretch table.
 * Edits stay in lstRight and m_pauseEdits until cmdOK_Click stores and saves them. Both lists
 * share one preview and one pause field, and m_lastClicked tells whose current row that field
 * belongs to. ShowStretchSelection has to check hasStretches() between construction and exec(), as
 * loading may find nothing to choose from.
 */
#include "frmSelect.h"

#include "ApplyLanguage.h"
#include "DialogContext.h"
#include "DialogControls.h"
#include "FormHelpers.h"
#include "FormPlacement.h"
#include "OrderListWidget.h"
#include "PicturePreview.h"
#include "TrimSpaces.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The designed size of the preview image, in the proportions of the
// stretch clips (4:3).
constexpr QSize kPreviewBox(192, 144);
constexpr QSize kListSize(230, 240);
// A list grows with the titles it shows, up to this width; longer titles
// scroll.
constexpr int kWidestList = 420;

} // namespace

// Form_Load writes to the controls, so buildControls must come first. The signals are connected by
// then, so filling the lists can already run the click handlers.
frmSelect::frmSelect(DialogContext& context, QWidget* parent)
    : QDialog(parent, kCloseBoxDialog), m_context(context)
{
    setObjectName(QStringLiteral("frmSelect"));
    setWindowTitle(QStringLiteral("Select Stretches"));
    setModal(true);
    buildControls();
    Form_Load();
}

void frmSelect::buildControls()
{
    lblLeft = named(new QLabel(QStringLiteral("Available Stretches:"), this), "lblLeft");
    lstLeft = named(new QListWidget(this), "lstLeft");
    lstLeft->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLeft->setFixedSize(kListSize);
    lblRight = named(new QLabel(QStringLiteral("Show stretches in this order:"), this), "lblRight");
    lstRight = named(new OrderListWidget(kMaxStretchOrder, RemovalNumbering::Keep, this), "lstRight");
    lstRight->setFixedSize(kListSize);
    lblLeft->setBuddy(lstLeft);
    lblRight->setBuddy(lstRight);

    cmdFromLeft = transferButton(">", "cmdFromLeft", this);
    cmdFromRight = transferButton("<", "cmdFromRight", this);
    cmdUp = arrowButton(Qt::UpArrow, "cmdUp", "Move the stretch up in the order", this);
    cmdDown = arrowButton(Qt::DownArrow, "cmdDown", "Move the text down in the order", this);
    cmdReset = named(new QPushButton(QStringLiteral("&Reset to Defaults"), this), "cmdReset");
    // Push buttons in a QDialog are auto-default at first and take the Enter key while focused;
    // with this off, Enter goes to OK.
    cmdReset->setAutoDefault(false);

    framePreview = named(new QGroupBox(QStringLiteral("Preview"), this), "framePreview");
    m_preview = new PicturePreview(kPreviewBox, framePreview);
    imgPreview = m_preview->image();
    auto* previewLayout = new QVBoxLayout(framePreview);
    previewLayout->addWidget(m_preview, 0, Qt::AlignCenter);

    chkPause = named(new QCheckBox(QStringLiteral("Pause Stretches"), this), "chkPause");
    lblPauseFor = named(new QLabel(QStringLiteral("Pause for:"), this), "lblPauseFor");
    spinPause = named(new QSpinBox(this), "spinPause");
    spinPause->setRange(0, kMaxPauseSeconds);
    spinPause->setFixedWidth(64);
    // The text part of the arrows is the pause text box.
    txtPause = named(spinPause->findChild<QLineEdit*>(), "txtPause");
    txtPause->setMaxLength(3);
    lblPauseFor->setBuddy(spinPause);
    lblSeconds = named(new QLabel(QStringLiteral("seconds"), this), "lblSeconds");

    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    cmdCancel->setAutoDefault(false);

    lblAuto = named(new QLabel(QStringLiteral("lblAuto"), this), "lblAuto");
    lblAuto->hide();

    auto* addRemove = new QVBoxLayout;
    addRemove->addStretch();
    addRemove->addWidget(cmdFromLeft);
    addRemove->addWidget(cmdFromRight);
    addRemove->addStretch();
    auto* upDown = new QVBoxLayout;
    upDown->addStretch();
    upDown->addWidget(cmdUp);
    upDown->addWidget(cmdDown);
    upDown->addStretch();

    auto* pauseRow = new QHBoxLayout;
    pauseRow->addWidget(lblPauseFor);
    pauseRow->addWidget(spinPause);
    pauseRow->addWidget(lblSeconds);
    pauseRow->addStretch();
    auto* okCancel = new QHBoxLayout;
    okCancel->addStretch();
    okCancel->addWidget(cmdOK);
    okCancel->addWidget(cmdCancel);
    auto* settingsColumn = new QVBoxLayout;
    settingsColumn->addWidget(cmdReset, 0, Qt::AlignLeft);
    settingsColumn->addSpacing(12);
    settingsColumn->addWidget(chkPause);
    settingsColumn->addLayout(pauseRow);
    settingsColumn->addStretch();
    settingsColumn->addLayout(okCancel);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLeft, 0, 0);
    grid->addWidget(lblRight, 0, 2);
    grid->addWidget(lstLeft, 1, 0);
    grid->addLayout(addRemove, 1, 1);
    grid->addWidget(lstRight, 1, 2);
    grid->addLayout(upDown, 1, 3);
    grid->addWidget(framePreview, 2, 0, Qt::AlignTop);
    grid->addLayout(settingsColumn, 2, 2, 1, 2);
    // Ties the window to the layout's size hint: the user cannot resize it, and it follows the
    // lists when they widen.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdFromLeft, &QPushButton::clicked, this, &frmSelect::cmdFromLeft_Click);
    connect(cmdFromRight, &QPushButton::clicked, this, &frmSelect::cmdFromRight_Click);
    connect(cmdUp, &QToolButton::clicked, this, &frmSelect::cmdUp_Click);
    connect(cmdDown, &QToolButton::clicked, this, &frmSelect::cmdDown_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmSelect::cmdReset_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelect::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelect::cmdCancel_Click);
    // currentRowChanged covers the keyboard and changes made by code. itemClicked is needed for a
    // click on the row that is already current, which changes no row but must still make this list
    // the last clicked one.
    connect(lstLeft, &QListWidget::currentRowChanged, this, &frmSelect::lstLeft_Click);
    connect(lstLeft, &QListWidget::itemClicked, this, &frmSelect::lstLeft_Click);
    connect(lstLeft, &QListWidget::itemDoubleClicked, this, &frmSelect::cmdFromLeft_Click);
    connect(lstRight, &OrderListWidget::chosen, this, &frmSelect::lstRight_Click);
    connect(lstRight, &QListWidget::itemDoubleClicked, this, &frmSelect::cmdFromRight_Click);
    // Every change of the pause text counts: typing (also a text the arrows
    // do not accept yet, such as an empty one), the arrows, and the text the
    // field falls back to when it is left with such a text.
    connect(txtPause, &QLineEdit::textChanged, this, &frmSelect::txtPause_Change);
    connect(spinPause, &QSpinBox::textChanged, this, &frmSelect::txtPause_Change);
    connect(spinPause, &QSpinBox::editingFinished, this, &frmSelect::txtPause_Change);
}

void frmSelect::Form_Load()
{
    ApplyLanguage(m_context.lang, this, lblAuto);
    adjustSize();
    CenterForm(this);

    chkPause->setChecked(m_context.settings().UsePauses);

    const StretchTable& Stretches = m_context.Stretches;
    ShowEntries(lstLeft, AvailableStretches(Stretches));
    // Must be filled before a row is selected below, as EnablePause reads the lengths from here.
    m_pauseEdits = PauseEditsFrom(Stretches);
    std::vector<OrderEntry> order = OrderFromSequence(m_context.settings(), Stretches);

    // The dialog is not visible yet, so the message goes over its parent. Returning early leaves
    // m_hasStretches false, which keeps ShowStretchSelection from opening the window.
    if (lstLeft->count() == 0) {
        ShowDialogMessage(m_context, parentWidget(), "NoStretches");
        return;
    }
    fitListsToTitles();
    m_hasStretches = true;
    lstRight->setState({std::move(order), 0});
    // Done last so that the left list ends up as the one last clicked: the row change runs
    // lstLeft_Click, which shows the first stretch.
    lstLeft->setCurrentRow(0);
}

void frmSelect::fitListsToTitles()
{
    // Room for the widest title beside a vertical scroll bar, as the order
    // usually needs one.
    const int titles = lstLeft->sizeHintForColumn(0) + 2 * lstLeft->frameWidth() +
                       lstLeft->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    // With a title hint of 250, a frame of 1 and a scroll bar of 17, the sum 250 + 2 + 17 + 8 =
    // 277 is used as it is; 180 would be raised to 230 and 480 cut to 420.
    const int width = std::clamp(titles, kListSize.width(), kWidestList);
    lstLeft->setFixedWidth(width);
    lstRight->setFixedWidth(width);
    adjustSize();
    CenterForm(this);
}

void frmSelect::EnablePause(int number)
{
    const bool pausable = IsPausable(m_context.Stretches, number);
    for (QWidget* control : {static_cast<QWidget*>(txtPause), static_cast<QWidget*>(lblPauseFor),
                             static_cast<QWidget*>(lblSeconds), static_cast<QWidget*>(spinPause)})
        control->setEnabled(pausable);
    // setValue emits textChanged at once, which runs txtPause_Change. Without this flag the shown
    // value would be stored as an edit under the current row of m_lastClicked, which the click
    // handlers update only after this call: going from a right row to a left one would overwrite
    // the right stretch's pause.
    m_settingPause = true;
    spinPause->setValue(pausable ? m_pauseEdits[static_cast<std::size_t>(number)] : 0);
    m_settingPause = false;
}

// An unknown number or too short a path shows nothing; the preview then stays empty because the
// callers have cleared it.
void frmSelect::ShowPreview(int number)
{
    const StretchRecord* stretch = StretchByNumber(m_context.Stretches, number);
    if (!stretch)
        return;
    QString path = TrimSpaces(stretch->Path);
    if (path.size() < 3)
        return;
    // Drops a three-letter extension but keeps the dot, so "neck.avi" becomes "neck." and then
    // "neck.bmp".
    path.chop(3);
    m_preview->showBitmap(path + QStringLiteral("bmp"));
}

// Clearing first means that a list without a current row leaves no old picture behind. The row is
// only a position; the entry's data holds the stretch number.
void frmSelect::lstLeft_Click()
{
    m_preview->clear();
    const int row = lstLeft->currentRow();
    if (row < 0)
        return;
    const int number = EntryAt(lstLeft, row).data;
    EnablePause(number);
    m_lastClicked = ListClicked::Left;
    ShowPreview(number);
}

// An entry with number 0 gets no picture, but still passes through EnablePause, so the pause field
// never keeps the previous stretch's value.
void frmSelect::lstRight_Click()
{
    m_preview->clear();
    if (lstRight->currentRow() < 0)
        return;
    const int number = lstRight->selectedData();
    EnablePause(number);
    m_lastClicked = ListClicked::Right;
    if (number != 0)
        ShowPreview(number);
}

// Also runs on a double click. The entry is read, not taken out, so the left list stays complete,
// which cmdReset_Click relies on.
void frmSelect::cmdFromLeft_Click()
{
    const int row = lstLeft->currentRow();
    if (row >= 0)
        lstRight->addEntry(EntryAt(lstLeft, row));
}

void frmSelect::cmdFromRight_Click()
{
    lstRight->removeSelected();
}

void frmSelect::cmdUp_Click()
{
    lstRight->moveUp();
}

void frmSelect::cmdDown_Click()
{
    lstRight->moveDown();
}

// Puts the whole left list into the order, in its sequence, and resets the pause edits; the pause
// check box keeps its state.
void frmSelect::cmdReset_Click()
{
    ResetPauseEdits(m_pauseEdits, m_context.Stretches);
    std::vector<OrderEntry> all;
    for (int row = 0; row < lstLeft->count(); ++row)
        all.push_back(EntryAt(lstLeft, row));
    lstRight->resetTo(std::move(all));
}

// Stores the pause under the stretch selected in the list last clicked. One change can arrive
// through several signals, which only stores the same value again.
void frmSelect::txtPause_Change()
{
    if (m_settingPause)
        return;
    const QListWidget* list = m_lastClicked == ListClicked::Left ? lstLeft : lstRight;
    const int row = list->currentRow();
    if (row < 0)
        return;
    const int number = EntryAt(list, row).data;
    // Keeps the index inside the array; slot 0 is not written here. The text "12" for stretch 7
    // goes through PauseFromText into m_pauseEdits[7].
    if (number >= 1 && number < static_cast<int>(m_pauseEdits.size()))
        m_pauseEdits[static_cast<std::size_t>(number)] = PauseFromText(txtPause->text());
}

void frmSelect::cmdOK_Click()
{
    Settings& settings = m_context.settings();
    // Must come before both saving steps, which are not given the edits but work from the table
    // and the record passed here.
    StoreStretchSelection(settings, m_context.Stretches, IsChecked(chkPause), lstRight->orderData(),
                          m_pauseEdits);
    // A failure is reported but does not stop OK: the settings are still saved and the dialog
    // still closes as accepted.
    if (!WritePauseLengths(m_context.Stretches, settings.IniPath)) {
        m_context.messages.show(this, {QMessageBox::Warning, m_context.LangText("MessageBox"),
                                       m_context.LangText("ErrSavePauses").arg(settings.IniPath)});
    }
    SaveDialogSettings(m_context, this);
    accept();
}

void frmSelect::cmdCancel_Click()
{
    reject();
}

// False means either cancelled or nothing to choose from; in the second case the message has
// already appeared during construction.
bool ShowStretchSelection(DialogContext& context, QWidget* parent)
{
    frmSelect dialog(context, parent);
    if (!dialog.hasStretches())
        return false;
    return dialog.exec() == QDialog::Accepted;
}
