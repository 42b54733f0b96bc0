#pragma once

#include "MusicSelection.h"

#include <QDialog>
#include <QString>

struct DialogContext;
class ElidedLabel;
class OrderListWidget;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// "Select Sounds": the music played during a break. The sound files of one
// folder on the left, the music list in playing order on the right; songs
// are copied across, removed, moved, previewed, and another folder is
// chosen with the folder picker. OK stores the list and the folder; Cancel
// stops the preview and stores nothing; the close box stores nothing and
// lets a preview play on.
class frmSounds : public QDialog
{
    Q_OBJECT
public:
    explicit frmSounds(DialogContext& context, QWidget* parent = nullptr);

    // Makes the path the listed folder (surrounding spaces and a trailing
    // separator removed) and lists its sound files.
    void SetSoundPath(const QString& sPath);
    // Adds to the list every file of the listed folder that ends in sExt,
    // each name followed by one blank.
    void AddFilesOfType(QListWidget* lst, const QString& sExt);
    // Shows working record nIndex in the order at line nInsertAt (before
    // the end line when negative); nothing for a record that does not
    // exist or whose path has no folder.
    void AddSound(int nIndex, int nInsertAt);

    const QString& listedFolder() const { return m_folder; }
    const MusicWorkingList& workingList() const { return m_work; }
    // The file name a line of the left list stands for.
    QString leftFileName(int row) const;

    QLabel* lblLeft = nullptr;
    QListWidget* lstLeft = nullptr;
    QLabel* lblRight = nullptr;
    OrderListWidget* lstRight = nullptr;
    QPushButton* cmdFromLeft = nullptr;
    QPushButton* cmdFromRight = nullptr;
    QPushButton* cmdClear = nullptr;
    QToolButton* cmdUp = nullptr;
    QToolButton* cmdDown = nullptr;
    QPushButton* cmdPlay = nullptr;
    QPushButton* cmdBrowse = nullptr;
    ElidedLabel* lblDir = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdFromLeft_Click();
    void cmdFromRight_Click();
    void cmdClear_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdPlay_Click();
    void cmdBrowse_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    // The path of the selected file of the left list; empty when none is
    // selected or its name cannot be opened (which a message then says).
    QString selectedFile();

    DialogContext& m_context;
    QString m_folder;
    MusicWorkingList m_work;
};

// Opens the music selection modally over parent. True when it was closed
// with OK (the music list and its folder stored and the settings saved).
bool ShowMusicSelection(DialogContext& context, QWidget* parent);
