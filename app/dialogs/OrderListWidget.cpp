/*
 * Uses the list's own rows as the only store of an order. Adding, removing and moving read the
 * rows into an OrderState, let an OrderRules function change that copy, and rebuild all rows
 * through setState if the rule accepts. A refused edit leaves the rows alone and emits nothing.
 */
#include "OrderListWidget.h"

#include <QScrollBar>

#include <utility>

OrderListWidget::OrderListWidget(int capacity, RemovalNumbering numbering, QWidget* parent)
    : QListWidget(parent), m_capacity(capacity), m_numbering(numbering)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Creates the end slot at once, as state() and isFull() take the last row to be that slot.
    setState({});
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!m_rebuilding)
            emit chosen();
    });
    // A click that changes the row fires both connections, so handlers of chosen must stand being
    // run twice.
    connect(this, &QListWidget::itemClicked, this, [this] { emit chosen(); });
}

OrderState OrderListWidget::state() const
{
    OrderState state;
    // Stops one short of count() to leave out the end slot; an empty list runs no pass.
    for (int row = 0; row + 1 < count(); ++row)
        state.entries.push_back(EntryAt(this, row));
    state.selected = currentRow();
    return state;
}

void OrderListWidget::setState(const OrderState& state)
{
    // The rows are shown afresh; the view keeps its place in the list.
    const int scrolled = verticalScrollBar()->value();
    // Clearing and reselecting change the current row. The flag holds those reports back, so
    // handlers run once, from the emit below, when the list is complete.
    m_rebuilding = true;
    clear();
    for (const OrderEntry& entry : state.entries) {
        auto* item = new QListWidgetItem(entry.text, this);
        item->setData(Qt::UserRole, entry.data);
    }
    auto* endSlot = new QListWidgetItem(QString(), this);
    endSlot->setData(Qt::UserRole, 0);
    // A selection outside the rows leaves none current, as after clear().
    if (state.selected >= 0 && state.selected < count())
        setCurrentRow(state.selected);
    m_rebuilding = false;
    // The old place is restored first and the selected row scrolled to second, so the selection
    // wins if the two conflict.
    verticalScrollBar()->setValue(scrolled);
    if (currentRow() >= 0)
        scrollToItem(currentItem());
    emit chosen();
}

std::vector<int> OrderListWidget::orderData() const
{
    std::vector<int> data;
    for (const OrderEntry& entry : state().entries)
        data.push_back(entry.data);
    return data;
}

int OrderListWidget::selectedData() const
{
    const int row = currentRow();
    return row >= 0 ? EntryAt(this, row).data : 0;
}

bool OrderListWidget::addEntry(const OrderEntry& entry)
{
    OrderState s = state();
    if (!AddToOrder(s, entry, m_capacity))
        return false;
    setState(s);
    return true;
}

std::optional<OrderEntry> OrderListWidget::removeSelected()
{
    OrderState s = state();
    std::optional<OrderEntry> removed = RemoveFromOrder(s, m_numbering);
    if (removed)
        setState(s);
    return removed;
}

bool OrderListWidget::moveUp()
{
    OrderState s = state();
    if (!MoveUpInOrder(s))
        return false;
    setState(s);
    return true;
}

bool OrderListWidget::moveDown()
{
    OrderState s = state();
    if (!MoveDownInOrder(s))
        return false;
    setState(s);
    return true;
}

void OrderListWidget::resetTo(std::vector<OrderEntry> entries)
{
    OrderState s;
    ResetOrder(s, std::move(entries));
    setState(s);
}

void ShowEntries(QListWidget* list, const std::vector<OrderEntry>& entries)
{
    list->clear();
    for (const OrderEntry& entry : entries) {
        auto* item = new QListWidgetItem(entry.text, list);
        item->setData(Qt::UserRole, entry.data);
    }
}

OrderEntry EntryAt(const QListWidget* list, int row)
{
    // A row outside the list, such as -1, yields an empty entry with data 0, which reads like the
    // end slot.
    const QListWidgetItem* item = list->item(row);
    if (!item)
        return {};
    return {item->text(), item->data(Qt::UserRole).toInt()};
}
