/*
 * Lets the user pick a folder through a drive box and a folder tree, and passes the choice on
 * through the picked directory of the sound context. The tree holds the current folder, the label
 * follows it by signal, and OK checks it once more before handing it over. m_shownDrive remembers
 * the last drive that could be read, so that a failed change can put the box back.
 */
#include "frmDirPicker.h"

#include "ApplyLanguage.h"
#include "DialogContext.h"
#include "DialogControls.h"
#include "ElidedLabel.h"
#include "FolderAccess.h"
#include "FolderTreeView.h"
#include "FormPlacement.h"
#include "PickerDrives.h"
#include "SoundPlayback.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

frmDirPicker::frmDirPicker(DialogContext& context, QWidget* parent, const QStringList& drives)
    : QDialog(parent, kCloseBoxDialog), m_context(context)
{
    setObjectName(QStringLiteral("frmDirPicker"));
    setWindowTitle(QStringLiteral("Select Directory"));
    setModal(true);
    buildControls(drives.isEmpty() ? PickerDrives() : drives);
    Form_Load();
}

void frmDirPicker::buildControls(const QStringList& drives)
{
    cmbDrive = named(new QComboBox(this), "cmbDrive");
    for (const QString& drive : drives)
        cmbDrive->addItem(drive, drive);
    lstDir = named(new FolderTreeView(this), "lstDir");
    lstDir->setMinimumSize(320, 300);
    lblFolder = named(new ElidedLabel(this), "lblFolder");
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cmbDrive);
    layout->addWidget(lstDir, 1);
    layout->addWidget(lblFolder);
    layout->addLayout(buttons);

    // activated fires for a choice by the user and not for setCurrentIndex, so the calls in
    // showDrive do not lead back into this slot.
    connect(cmbDrive, &QComboBox::activated, this, &frmDirPicker::cmbDrive_Change);
    connect(lstDir, &FolderTreeView::folderChanged, lblFolder, &ElidedLabel::setPath);
    connect(cmdOK, &QPushButton::clicked, this, &frmDirPicker::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDirPicker::cmdCancel_Click);
}

void frmDirPicker::Form_Load()
{
    ApplyLanguage(m_context.lang, this);
    adjustSize();
    CenterForm(this);

    // The handed-over folder, or the nearest folder above it that is still
    // there; the tree opens on the drive that holds it.
    QString start = GetPickedDirectory(m_context.sound).trimmed();
    if (start.isEmpty())
        start = QDir::homePath();
    const QString folder = NearestExistingFolder(start);
    QStringList drives;
    for (int row = 0; row < cmbDrive->count(); ++row)
        drives << cmbDrive->itemData(row).toString();
    // drives is built in row order, so the index found here serves as the row of the combo box.
    const int drive = DriveOf(drives, folder);
    // When no drive holds the folder, or its drive cannot be read, row 0 is tried instead. Both
    // attempts are silent, since the user has not chosen anything yet.
    if (drive < 0 || !showDrive(drive, false))
        showDrive(0, false);
    lstDir->setFolder(folder);
    // Read back from the tree, so the label shows the folder the tree stands on rather than the
    // one asked for.
    lblFolder->setPath(lstDir->folder());
}

bool frmDirPicker::showDrive(int row, bool tellWhy)
{
    const QString drive = cmbDrive->itemData(row).toString();
    // For a row of -1 itemData gives an empty text, so the row can still be tested after the
    // lookup.
    if (row < 0 || CheckFolder(drive) != FolderProblem::None) {
        if (tellWhy)
            showMessage("ErrDriveUnreadable", drive);
        // The user's choice has already moved the box, so it goes back to the last drive shown.
        // Before the first success that is -1, which leaves the box without a selection.
        cmbDrive->setCurrentIndex(m_shownDrive);
        return false;
    }
    cmbDrive->setCurrentIndex(row);
    lstDir->setDrive(drive);
    m_shownDrive = row;
    return true;
}

void frmDirPicker::showMessage(QByteArrayView key, const QString& path)
{
    m_context.messages.show(
        this, {QMessageBox::Warning, m_context.LangText("MessageBox"), m_context.LangText(key).arg(path)});
}

void frmDirPicker::cmbDrive_Change()
{
    showDrive(cmbDrive->currentIndex(), true);
}

void frmDirPicker::cmdOK_Click()
{
    const QString folder = lstDir->folder();
    // The folder can have vanished since the tree listed it. On a problem nothing is handed over
    // and the dialog stays open for another choice.
    switch (CheckFolder(folder)) {
    case FolderProblem::None:
        SetPickedDirectory(m_context.sound, folder);
        accept();
        return;
    case FolderProblem::Missing:
    case FolderProblem::NotAFolder:
        showMessage("ErrFolderMissing", folder);
        return;
    case FolderProblem::Unreadable:
        showMessage("ErrFolderUnreadable", folder);
        return;
    }
}

void frmDirPicker::cmdCancel_Click()
{
    // Stored before reject(), so the empty text is in place when the caller goes on.
    SetPickedDirectory(m_context.sound, QString());
    reject();
}

void frmDirPicker::keyPressEvent(QKeyEvent* event)
{
    // QDialog would answer Escape with reject() alone and leave the handed-over folder in place;
    // here the key counts as Cancel and empties it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
