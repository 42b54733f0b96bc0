#pragma once

#include <QAbstractItemView>

class QHeaderView;

// A table of rows of one height under a header of columns, for models of
// millions of rows. A QTableView keeps a row header with bookkeeping for
// every row, and goes over all of it whenever rows arrive; this view keeps
// nothing per row: where a row lies follows from its number, and the
// vertical scroll bar counts rows. Selection, the current row, the keys and
// the mouse work as in any item view.
class UniformRowView : public QAbstractItemView
{
    Q_OBJECT
public:
    explicit UniformRowView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // The column titles, as in QTableView.
    QHeaderView* horizontalHeader() const { return m_header; }
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }
    // The first row shown at the top.
    int topRow() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;

protected slots:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    int rowCount() const;
    // Rows that fit the viewport entirely (at least one).
    int fullRows() const;
    // The row under a viewport y coordinate (may be past the last row).
    int rowAtY(int y) const;

    QHeaderView* m_header;
    int m_rowHeight;
};
