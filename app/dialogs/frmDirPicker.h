#pragma once

#include <QDialog>
#include <QStringList>

struct DialogContext;
class ElidedLabel;
class FolderTreeView;
class QComboBox;
class QPushButton;

// "Select Directory": picks a folder for the music selection. It opens at
// the folder handed over as the picked directory (GetPickedDirectory) and
// hands the choice back the same way: OK the chosen folder, Cancel an
// empty text; the close box leaves the folder as it was handed over.
class frmDirPicker : public QDialog
{
    Q_OBJECT
public:
    // drives: what the drive box offers (PickerDrives() of the machine
    // unless a caller knows better).
    explicit frmDirPicker(DialogContext& context, QWidget* parent = nullptr, const QStringList& drives = {});

    QComboBox* cmbDrive = nullptr;
    FolderTreeView* lstDir = nullptr;
    ElidedLabel* lblFolder = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmbDrive_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls(const QStringList& drives);
    void Form_Load();
    // Shows the drive at the combo box row, unless it cannot be read: then
    // the box and the tree stay as they were (and, with tellWhy, a message
    // says so).
    bool showDrive(int row, bool tellWhy);
    void showMessage(QByteArrayView key, const QString& path);

    DialogContext& m_context;
    int m_shownDrive = -1;
};
