#pragma once

#include <QString>
#include <QTreeView>

class QFileSystemModel;
class DriveTreeModel;

// The folder list of the folder picker: the folders of one drive as a
// tree, the drive itself its one top row. Folders are read as rows are
// opened, in the background, so a folder with many entries does not hold
// the window up; rows follow folders that are made or removed meanwhile.
class FolderTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit FolderTreeView(QWidget* parent = nullptr);

    // Shows the tree below the drive's folder and selects the drive.
    void setDrive(const QString& drive);
    const QString& drive() const { return m_drive; }

    // Selects a folder inside the drive and opens the rows down to it;
    // false (nothing changed) for a folder the tree does not hold.
    bool setFolder(const QString& path);
    // The folder of the selected row; the drive when no row is selected.
    QString folder() const;

    QFileSystemModel* fileSystem() const { return m_files; }

signals:
    void folderChanged(const QString& folder);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    // Scrolls the selected folder into view while the folders above it are
    // still being read (each one read moves the rows below it).
    void revealSelected(const QString& loaded);

    QFileSystemModel* m_files;
    DriveTreeModel* m_tree;
    QString m_drive;
    QString m_revealing; // the folder set last, until the user moves on
};
