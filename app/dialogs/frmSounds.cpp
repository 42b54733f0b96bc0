/*
 * Runs a modal dialog that builds a playing order from the sound files of one folder. Two pieces
 * of state must stay in step: m_work holds the song records, and each song line in lstRight
 * carries the number of its record as data. Adding a song therefore makes the record first and the
 * line second, and removing or clearing changes both sides. Moves touch the lines alone.
 * cmdOK_Click hands records and order together to the settings, while m_folder follows the folder
 * that SetSoundPath listed last.
 */
#include "frmSounds.h"

#include "ApplyLanguage.h"
#include "DialogContext.h"
#include "DialogControls.h"
#include "ElidedLabel.h"
#include "FormPlacement.h"
#include "MessageFiles.h"
#include "OrderListWidget.h"
#include "ProgramFolder.h"
#include "SettingsRules.h"
#include "SoundPlayback.h"
#include "TrimSpaces.h"
#include "frmDirPicker.h"
#include "qpro32.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr QSize kListSize(240, 260);

} // namespace

frmSounds::frmSounds(DialogContext& context, QWidget* parent)
    : QDialog(parent, kCloseBoxDialog), m_context(context)
{
    setObjectName(QStringLiteral("frmSounds"));
    setWindowTitle(QStringLiteral("Select Sounds"));
    setModal(true);
    // The controls must exist before Form_Load, which hands the dialog to ApplyLanguage and fills
    // both lists.
    buildControls();
    Form_Load();
}

void frmSounds::buildControls()
{
    lblLeft = named(new QLabel(QStringLiteral("Available Sounds:"), this), "lblLeft");
    lstLeft = named(new QListWidget(this), "lstLeft");
    lstLeft->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLeft->setUniformItemSizes(true);
    lstLeft->setFixedSize(kListSize);
    lblRight = named(new QLabel(QStringLiteral("Play sounds in this order:"), this), "lblRight");
    lstRight = named(new OrderListWidget(kMaxAddedSongs, RemovalNumbering::CloseGap, this), "lstRight");
    lstRight->setFixedSize(kListSize);
    lblLeft->setBuddy(lstLeft);
    lblRight->setBuddy(lstRight);

    cmdFromLeft = transferButton(">", "cmdFromLeft", this);
    cmdFromRight = transferButton("<", "cmdFromRight", this);
    cmdClear = transferButton("<<", "cmdClear", this);
    cmdUp = arrowButton(Qt::UpArrow, "cmdUp", "Move the sound up in the order", this);
    cmdDown = arrowButton(Qt::DownArrow, "cmdDown", "Move the sound down in the order", this);

    cmdPlay = named(new QPushButton(QStringLiteral("&Play"), this), "cmdPlay");
    cmdPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    cmdPlay->setToolTip(QStringLiteral("Play the selected sound"));
    cmdBrowse = named(new QPushButton(QStringLiteral("&Browse"), this), "cmdBrowse");
    cmdBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    lblDir = named(new ElidedLabel(this), "lblDir");
    // Push buttons in a QDialog are auto-default, so a focused one would take the Enter key. With
    // this off, Enter still presses OK while Play or Browse has the focus.
    for (QPushButton* button : {cmdPlay, cmdBrowse})
        button->setAutoDefault(false);

    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    cmdCancel->setAutoDefault(false);

    auto* addRemove = new QVBoxLayout;
    addRemove->addStretch();
    addRemove->addWidget(cmdFromLeft);
    addRemove->addWidget(cmdFromRight);
    addRemove->addSpacing(12);
    addRemove->addWidget(cmdClear);
    addRemove->addStretch();
    auto* upDown = new QVBoxLayout;
    upDown->addStretch();
    upDown->addWidget(cmdUp);
    upDown->addWidget(cmdDown);
    upDown->addStretch();

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(cmdPlay);
    folderRow->addWidget(cmdBrowse);
    folderRow->addWidget(lblDir, 1);
    auto* okCancel = new QHBoxLayout;
    okCancel->addStretch();
    okCancel->addWidget(cmdOK);
    okCancel->addWidget(cmdCancel);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLeft, 0, 0);
    grid->addWidget(lblRight, 0, 2);
    grid->addWidget(lstLeft, 1, 0);
    grid->addLayout(addRemove, 1, 1);
    grid->addWidget(lstRight, 1, 2);
    grid->addLayout(upDown, 1, 3);
    grid->addLayout(folderRow, 2, 0, 1, 4);
    grid->addLayout(okCancel, 3, 0, 1, 4);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdFromLeft, &QPushButton::clicked, this, &frmSounds::cmdFromLeft_Click);
    connect(cmdFromRight, &QPushButton::clicked, this, &frmSounds::cmdFromRight_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmSounds::cmdClear_Click);
    connect(cmdUp, &QToolButton::clicked, this, &frmSounds::cmdUp_Click);
    connect(cmdDown, &QToolButton::clicked, this, &frmSounds::cmdDown_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &frmSounds::cmdPlay_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmSounds::cmdBrowse_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSounds::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSounds::cmdCancel_Click);
    // The slots take no item and act on the current row instead, which the first press of the
    // double click has already set.
    connect(lstLeft, &QListWidget::itemDoubleClicked, this, &frmSounds::cmdFromLeft_Click);
    connect(lstRight, &QListWidget::itemDoubleClicked, this, &frmSounds::cmdFromRight_Click);
}

void frmSounds::Form_Load()
{
    ApplyLanguage(m_context.lang, this);
    // Sized after the language is applied, since other texts can need other widths, and before
    // centring, which depends on the final size.
    adjustSize();
    CenterForm(this);

    Settings& settings = m_context.settings();
    if (TrimSpaces(settings.SoundDirectory).isEmpty()) {
        settings.SoundDirectory = DefaultSubfolder(m_context.programFolder(), "Sounds");
        CreateFolder(settings.SoundDirectory);
    }
    SetSoundPath(settings.SoundDirectory);

    LoadedMusic loaded = LoadMusicList(settings);
    // Must be set before the loop below: AddSound looks up each record number in m_work and
    // ignores numbers above its count.
    m_work = loaded.work;
    lstRight->resetTo({});
    // Inserting at -1 puts each song behind the ones before it, so the loaded order is kept.
    for (const OrderEntry& line : loaded.lines)
        AddSound(line.data, -1);
    if (lstLeft->count() > 0)
        lstLeft->setCurrentRow(0);
    // Puts the selection back at the top, since each AddSound call above sets it anew.
    lstRight->setCurrentRow(0);
}

void frmSounds::SetSoundPath(const QString& sPath)
{
    // Set before the files are listed, because AddFilesOfType reads m_folder and not sPath.
    m_folder = ListedFolder(sPath);
    lblDir->setPath(m_folder);
    lstLeft->clear();
    // Files are appended one extension after another, so the list is grouped by type in the order
    // SoundExtensions gives. No row is selected here; Form_Load does that itself.
    for (const QString& extension : SoundExtensions())
        AddFilesOfType(lstLeft, extension);
}

void frmSounds::AddFilesOfType(QListWidget* lst, const QString& sExt)
{
    for (const QString& name : FilesOfType(m_folder, sExt)) {
        // The line shows the name; the item keeps it as it is on disk.
        auto* item = new QListWidgetItem(SoundLineText(name));
        item->setData(Qt::UserRole, name);
        lst->addItem(item);
    }
}

QString frmSounds::leftFileName(int row) const
{
    // item() gives null for a row outside the list, -1 included, and the name is then empty.
    const QListWidgetItem* item = lstLeft->item(row);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void frmSounds::AddSound(int nIndex, int nInsertAt)
{
    // Record numbers start at 1 and run up to count; with a count of 3, both 0 and 4 are turned
    // away.
    if (nIndex < 1 || nIndex > m_work.count)
        return;
    const std::optional<QString> text =
        SongLineText(m_work.records[static_cast<std::size_t>(nIndex)].SoundFile);
    if (!text)
        return;
    OrderState state = lstRight->state();
    // The selected row serves as the insertion point for AddToOrder. With endRow() at 3, an
    // nInsertAt of -1 or 5 becomes 3, while 1 stays 1.
    state.selected = nInsertAt < 0 || nInsertAt > state.endRow() ? state.endRow() : nInsertAt;
    // The caller has checked the room left in the order.
    AddToOrder(state, {*text, nIndex}, std::numeric_limits<int>::max());
    lstRight->setState(state);
}

QString frmSounds::selectedFile()
{
    const int row = lstLeft->currentRow();
    if (row < 0)
        return {};
    const QString name = leftFileName(row);
    // The user is told here, so callers just stop on an empty path without a message of their own.
    if (!NameReachable(m_folder, name)) {
        m_context.messages.show(this, {QMessageBox::Warning, m_context.LangText("MessageBox"),
                                       m_context.LangText("ErrSoundName").arg(name)});
        return {};
    }
    return SoundFileFor(InFolder(m_folder, name));
}

void frmSounds::cmdFromLeft_Click()
{
    // Checked before selectedFile and AddWorkingRecord, so a full order neither raises a name
    // warning nor gains a record without a line.
    if (lstLeft->currentRow() < 0 || lstRight->isFull())
        return;
    const QString path = selectedFile();
    if (path.isEmpty())
        return;
    // With no current line the row is -1, which AddSound would take as "at the end"; max makes it
    // 0, the top of the order.
    const int insertAt = std::max(lstRight->currentRow(), 0);
    const int record = AddWorkingRecord(m_work, path);
    if (record > 0)
        AddSound(record, insertAt);
}

void frmSounds::cmdFromRight_Click()
{
    // The record is dropped only when a line was really removed, using the number that line
    // carried.
    if (const std::optional<OrderEntry> removed = lstRight->removeSelected())
        RemoveWorkingRecord(m_work, removed->data);
}

void frmSounds::cmdClear_Click()
{
    lstRight->resetTo({});
    // Emptied together with the order, whose numbers mean nothing without these records.
    m_work = {};
}

void frmSounds::cmdUp_Click()
{
    lstRight->moveUp();
}

void frmSounds::cmdDown_Click()
{
    lstRight->moveDown();
}

void frmSounds::cmdPlay_Click()
{
    const QString path = selectedFile();
    if (!path.isEmpty())
        PlaySoundFile(m_context.sound, path, false);
}

void frmSounds::cmdBrowse_Click()
{
    // The folder travels to the picker and back through the sound context, so it is set before
    // exec() and read afterwards. The result of exec() is not used: a null answer keeps the
    // present folder and list.
    SetPickedDirectory(m_context.sound, m_folder);
    {
        frmDirPicker picker(m_context, this);
        picker.exec();
    }
    const QString picked = GetPickedDirectory(m_context.sound);
    if (!CSNull(picked))
        SetSoundPath(picked);
}

void frmSounds::cmdOK_Click()
{
    StopSound(m_context.sound);
    Settings& settings = m_context.settings();
    // The list and the folder must both be in the settings before SaveDialogSettings runs.
    StoreMusicList(settings, m_work, lstRight->orderData());
    settings.SoundDirectory = m_folder;
    SaveDialogSettings(m_context, this);
    accept();
}

void frmSounds::cmdCancel_Click()
{
    StopSound(m_context.sound);
    reject();
}

void frmSounds::keyPressEvent(QKeyEvent* event)
{
    // Escape is the Cancel button; only the close box lets a preview play on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog's own Escape handling calls reject() directly and would skip StopSound. Escape
        // with a modifier still goes to the base class.
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ShowMusicSelection(DialogContext& context, QWidget* parent)
{
    // Each call builds a new dialog, so unsaved changes from an earlier one never carry over.
    frmSounds dialog(context, parent);
    return dialog.exec() == QDialog::Accepted;
}
