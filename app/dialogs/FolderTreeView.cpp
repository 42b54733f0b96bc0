/*
 * Shows one drive's folders by putting a filtering and sorting proxy between a QFileSystemModel
 * and the view. The view deals in proxy indexes while paths come from the file model, so indexes
 * are mapped at each crossing. setDrive has to come before setFolder, which tests paths against
 * m_drive. m_revealing holds the folder last set by code; until the selection moves elsewhere,
 * folders loaded in the background can scroll it into view again.
 */
#include "FolderTreeView.h"

#include "PickerDrives.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>

// The file system's folders with the drive's siblings left out, so the
// drive stands alone at the top of the tree; folders in name order.
class DriveTreeModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setDrive(const QModelIndex& drive)
    {
        m_drive = drive;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // Only rows beside the drive are tested: with /media/usb as the drive, /media/disk is
        // dropped, while /media and everything below /media/usb pass.
        if (!m_drive.isValid() || parent != m_drive.parent())
            return true;
        return sourceModel()->index(row, 0, parent) == m_drive;
    }

private:
    // Persistent, so it keeps pointing at the drive while the file model adds or removes rows.
    QPersistentModelIndex m_drive;
};

FolderTreeView::FolderTreeView(QWidget* parent)
    : QTreeView(parent), m_files(new QFileSystemModel(this)), m_tree(new DriveTreeModel(this))
{
    m_files->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_files->setReadOnly(true);
    m_tree->setSourceModel(m_files);
    m_tree->setSortCaseSensitivity(Qt::CaseInsensitive);
    // One call is enough, as the proxy by default also sorts rows that arrive later.
    m_tree->sort(0);
    setModel(m_tree);
    for (int column = 1; column < m_tree->columnCount(); ++column)
        setColumnHidden(column, true);
    header()->hide();
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_files, &QFileSystemModel::directoryLoaded, this, &FolderTreeView::revealSelected);
}

void FolderTreeView::setDrive(const QString& drive)
{
    m_drive = drive;
    // Set before the selection changes, because currentChanged clears it when the new folder
    // differs.
    m_revealing = drive;
    const QModelIndex source = m_files->setRootPath(drive);
    // The filter must hold the new drive before any mapping: a sibling of the old drive has no
    // proxy row until then.
    m_tree->setDrive(source);
    // Rooting the view at the parent makes the drive itself a visible row.
    setRootIndex(m_tree->mapFromSource(source.parent()));
    const QModelIndex top = m_tree->mapFromSource(source);
    setCurrentIndex(top);
    expand(top);
}

bool FolderTreeView::setFolder(const QString& path)
{
    if (DriveOf({m_drive}, path) != 0)
        return false;
    const QModelIndex row = m_tree->mapFromSource(m_files->index(path));
    if (!row.isValid())
        return false;
    // Read back from the model so that it is spelled as folder() will give it; currentChanged
    // compares the two as text.
    m_revealing = m_files->filePath(m_files->index(path));
    setCurrentIndex(row);
    scrollTo(row);
    expand(row);
    return true;
}

QString FolderTreeView::folder() const
{
    const QModelIndex row = currentIndex();
    if (!row.isValid())
        return m_drive;
    return m_files->filePath(m_tree->mapToSource(row));
}

void FolderTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    const QString now = folder();
    if (now != m_revealing)
        m_revealing.clear();
    emit folderChanged(now);
}

void FolderTreeView::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    if (currentIndex().isValid())
        scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
}

void FolderTreeView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // The selected folder, or one above it, is gone from the disk. The
    // selection goes up to the folder that stays, never to a neighbour the
    // user did not choose; without the drive's row there is none.
    for (QModelIndex row = currentIndex(); row.isValid(); row = row.parent()) {
        // Example: rows 2 to 4 of /a go while /a/x/y is current and x is row 3. y does not match,
        // x does, and /a becomes current.
        if (row.parent() == parent && row.row() >= start && row.row() <= end) {
            setCurrentIndex(parent == rootIndex() ? QModelIndex() : parent);
            break;
        }
    }
    // Called last, since the base class picks a neighbour itself if the current row is still among
    // those going.
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void FolderTreeView::revealSelected(const QString& loaded)
{
    if (m_revealing.isEmpty() || DriveOf({loaded}, m_revealing) != 0 || !currentIndex().isValid())
        return;
    scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
}
