/*
 * Draws, scrolls and selects rows of one height by arithmetic on row numbers, so a paint costs by
 * the rows on screen and not by the length of the model. The value of the vertical scroll bar is
 * the top row; the other positions follow from it, the row height and the header's sections.
 * updateGeometries derives the scroll ranges from the row count and the viewport, so it has to run
 * after the row count, the row height or a column width changes. The model is asked by logical
 * column, while keys and painting step through columns in screen order.
 */
#include "UniformRowView.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

UniformRowView::UniformRowView(QWidget* parent)
    : QAbstractItemView(parent), m_header(new QHeaderView(Qt::Horizontal, this)),
      m_rowHeight(fontMetrics().height() + 6)
{
    m_header->setSectionsClickable(false);
    m_header->setHighlightSections(false);
    // A new column width changes the total width, so the horizontal range has to be worked out
    // again; a moved column only changes the order, and a repaint is enough.
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { viewport()->update(); });
    connect(m_header, &QHeaderView::geometriesChanged, this, &UniformRowView::updateGeometries);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
}

void UniformRowView::setModel(QAbstractItemModel* model)
{
    QAbstractItemView::setModel(model);
    m_header->setModel(model);
}

void UniformRowView::setRowHeight(int height)
{
    // At least one pixel, since fullRows and rowAtY divide by the height.
    m_rowHeight = std::max(1, height);
    updateGeometries();
    viewport()->update();
}

int UniformRowView::rowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int UniformRowView::topRow() const
{
    return verticalScrollBar()->value();
}

int UniformRowView::fullRows() const
{
    // A row cut off at the bottom does not count: 105 pixels at height 20 give 5. A viewport lower
    // than one row still gives 1, so paging moves and the scroll range reaches the last row.
    return std::max(1, viewport()->height() / m_rowHeight);
}

int UniformRowView::rowAtY(int y) const
{
    // Division rounds toward zero, so y = -5 would give the top row itself; instead a y above the
    // viewport counts as the row just before the top. With top row 100 and height 20, y = 45 is
    // row 102.
    return topRow() + (y < 0 ? -1 : y / m_rowHeight);
}

QRect UniformRowView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent() != rootIndex())
        return {};
    // Rows far above or below stay far away without overflowing.
    const qint64 y = static_cast<qint64>(index.row() - topRow()) * m_rowHeight;
    // A row a million below the top at height 20 lies at 20,000,000 pixels and is reported at
    // 16,777,216.
    const int clamped = static_cast<int>(std::clamp<qint64>(y, -(1 << 24), 1 << 24));
    return QRect(m_header->sectionViewportPosition(index.column()), clamped,
                 m_header->sectionSize(index.column()), m_rowHeight);
}

void UniformRowView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.parent() != rootIndex())
        return;
    const int row = index.row();
    const int top = topRow();
    const int visible = fullRows();
    switch (hint) {
    case PositionAtTop:
        verticalScrollBar()->setValue(row);
        break;
    case PositionAtBottom:
        // With 10 rows fitting, row 50 becomes the last full one when the top row is 41. The
        // scroll bar bounds the value, so a negative result near the start shows row 0.
        verticalScrollBar()->setValue(row - visible + 1);
        break;
    case PositionAtCenter:
        verticalScrollBar()->setValue(row - visible / 2);
        break;
    case EnsureVisible:
        // A row that is fully shown leaves the bar alone; otherwise the view moves the least
        // distance that shows it whole.
        if (row < top)
            verticalScrollBar()->setValue(row);
        else if (row >= top + visible)
            verticalScrollBar()->setValue(row - visible + 1);
        break;
    }
    // These are positions in the content, before scrolling. A column wider than the viewport is
    // shown from its left edge: one from 300 to 900 in a viewport of 400, scrolled to 0, sets the
    // offset to 300 and not 500.
    const int left = m_header->sectionPosition(index.column());
    const int right = left + m_header->sectionSize(index.column());
    const int offset = horizontalScrollBar()->value();
    if (left < offset)
        horizontalScrollBar()->setValue(left);
    else if (right > offset + viewport()->width())
        horizontalScrollBar()->setValue(std::min(left, right - viewport()->width()));
}

QModelIndex UniformRowView::indexAt(const QPoint& point) const
{
    // For a negative y rowAtY gives the row before the top, which exists once the view is
    // scrolled, so such points are refused first.
    if (!model() || point.y() < 0)
        return {};
    const int row = rowAtY(point.y());
    const int column = m_header->logicalIndexAt(point.x());
    if (row >= rowCount() || column < 0)
        return {};
    return model()->index(row, column, rootIndex());
}

QModelIndex UniformRowView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = rowCount();
    const int columns = model() ? model()->columnCount(rootIndex()) : 0;
    if (rows == 0 || columns == 0)
        return {};
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() : m_header->logicalIndex(0);
    // Without a current cell a key goes to the first row instead of moving. logicalIndex gives -1
    // when the header has no sections, hence the lower bound of 0.
    if (!current.isValid())
        return model()->index(0, std::max(0, column), rootIndex());
    // Left and right follow the screen, whose order differs from the model's once a column has
    // been moved, so the step is taken on the visual number and turned back afterwards.
    int visual = m_header->visualIndex(column);
    switch (cursorAction) {
    case MoveUp:
        --row;
        break;
    case MoveDown:
        ++row;
        break;
    case MovePageUp:
        row -= fullRows();
        break;
    case MovePageDown:
        row += fullRows();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    case MoveLeft:
    case MovePrevious:
        --visual;
        break;
    case MoveRight:
    case MoveNext:
        ++visual;
        break;
    }
    // Steps past an end stop there: a page up from row 3 with 10 full rows lands on row 0.
    row = std::clamp(row, 0, rows - 1);
    visual = std::clamp(visual, 0, columns - 1);
    column = m_header->logicalIndex(visual);
    return model()->index(row, column, rootIndex());
}

int UniformRowView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int UniformRowView::verticalOffset() const
{
    // Multiplied in 64 bits and capped, as 200 million rows at 20 pixels would not fit an int.
    return static_cast<int>(std::min<qint64>(static_cast<qint64>(topRow()) * m_rowHeight, 1 << 30));
}

bool UniformRowView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void UniformRowView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!model() || !selectionModel())
        return;
    const QRect r = rect.normalized();
    const int rows = rowCount();
    const int columns = model()->columnCount(rootIndex());
    if (rows == 0 || columns == 0)
        return;
    // A rectangle reaching past the rows is cut to the first or last one, so a drag below the list
    // selects to its end.
    const int first = std::clamp(rowAtY(r.top()), 0, rows - 1);
    const int last = std::clamp(rowAtY(r.bottom()), 0, rows - 1);
    int left = m_header->logicalIndexAt(r.left());
    int right = m_header->logicalIndexAt(r.right());
    // No column lies under the point, as in the space beyond the last one; the left side then
    // takes the first column on screen and the right side the last.
    if (left < 0)
        left = m_header->logicalIndex(0);
    if (right < 0)
        right = m_header->logicalIndex(columns - 1);
    const QItemSelection selection(model()->index(first, std::min(left, right), rootIndex()),
                                   model()->index(last, std::max(left, right), rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion UniformRowView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const int top = topRow();
    // Ranges are cut to the rows near the screen, including one cut off at the bottom: with 30
    // full rows, a selection of a million gives rectangles of at most 32.
    const int bottom = top + fullRows() + 1;
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex() || range.bottom() < top || range.top() > bottom)
            continue;
        const int first = std::max(range.top(), top);
        const int last = std::min(range.bottom(), bottom);
        for (int column = range.left(); column <= range.right(); ++column) {
            const int x = m_header->sectionViewportPosition(column);
            region += QRect(x, (first - top) * m_rowHeight, m_header->sectionSize(column),
                            (last - first + 1) * m_rowHeight);
        }
    }
    return region;
}

void UniformRowView::updateGeometries()
{
    const int headerHeight = m_header->isHidden() ? 0 : m_header->sizeHint().height();
    // The header lies in the margin above the viewport, so the margin is set before the viewport's
    // geometry is read.
    setViewportMargins(0, headerHeight, 0, 0);
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);

    const int visible = fullRows();
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    // The last top row still fills the viewport: 1000 rows with 30 fitting end the range at 970. A
    // list that fits gets the range 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, rowCount() - visible));
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, m_header->length() - area.width()));
    m_header->setOffset(horizontalScrollBar()->value());
    QAbstractItemView::updateGeometries();
}

void UniformRowView::scrollContentsBy(int dx, int)
{
    // Cells take their x from the header, so its offset has to follow the bar. The whole viewport
    // is redrawn because the vertical bar moves in rows, not in pixels.
    if (dx != 0)
        m_header->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

void UniformRowView::paintEvent(QPaintEvent* event)
{
    if (!model())
        return;
    QPainter painter(viewport());
    const int rows = rowCount();
    const int columns = model()->columnCount(rootIndex());
    const int top = topRow();
    const QRect dirty = event->rect();
    // Only rows touched by the dirty rectangle are drawn: y 40 to 99 at height 20 gives top + 2 to
    // top + 4. Without rows, last is -1 and the loop does not run.
    const int first = std::max(top, rowAtY(dirty.top()));
    const int last = std::min(rows - 1, rowAtY(dirty.bottom()));

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus();
    const bool alternate = alternatingRowColors();
    for (int row = first; row <= last; ++row) {
        const int y = (row - top) * m_rowHeight;
        for (int visual = 0; visual < columns; ++visual) {
            const int column = m_header->logicalIndex(visual);
            if (column < 0 || m_header->isSectionHidden(column))
                continue;
            const QRect cell(m_header->sectionViewportPosition(column), y, m_header->sectionSize(column),
                             m_rowHeight);
            if (!cell.intersects(dirty))
                continue;
            const QModelIndex index = model()->index(row, column, rootIndex());
            QStyleOptionViewItem cellOption = option;
            cellOption.rect = cell;
            cellOption.features.setFlag(QStyleOptionViewItem::Alternate, alternate && row % 2 == 1);
            if (selectionModel() && selectionModel()->isSelected(index))
                cellOption.state |= QStyle::State_Selected;
            if (focused && index == current)
                cellOption.state |= QStyle::State_HasFocus;
            // Filled before the delegate paints, so that the cell's content lies over it. The
            // shade goes by the row number, so a row keeps it while scrolling.
            if (alternate && row % 2 == 1)
                painter.fillRect(cell, cellOption.palette.brush(QPalette::AlternateBase));
            itemDelegateForIndex(index)->paint(&painter, cellOption, index);
        }
    }
}

void UniformRowView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent != rootIndex())
        return;
    // Rows below the screen lengthen the scroll range too, so this comes before the test for a
    // repaint.
    updateGeometries();
    // Only rows that land on screen need painting.
    if (start <= topRow() + fullRows())
        viewport()->update();
}

void UniformRowView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    viewport()->update();
}
