#pragma once

#include "OrderRules.h"

#include <QListWidget>

#include <optional>
#include <vector>

// A list showing an order that ends in its empty end slot (the right-hand
// list of the stretch, message and music selection dialogs). The dialog
// wires its buttons to the operations below; each follows OrderRules and
// then reports the selection with chosen(), as a click on the list would.
// Each row carries its data in Qt::UserRole; the end slot's is 0.
class OrderListWidget : public QListWidget
{
    Q_OBJECT
public:
    // capacity: the most entries the order takes (the end slot not counted).
    OrderListWidget(int capacity, RemovalNumbering numbering, QWidget* parent = nullptr);

    int capacity() const { return m_capacity; }
    bool isFull() const { return count() - 1 >= m_capacity; }

    // The rows as rules data, and back: setState shows the entries, the end
    // slot and the selection, then reports the selection.
    OrderState state() const;
    void setState(const OrderState& state);

    // The data of the entries in order (the end slot left out).
    std::vector<int> orderData() const;
    // The data of the selected row; 0 for the end slot or no selection.
    int selectedData() const;
    bool endSlotSelected() const { return state().endSlotSelected(); }

    bool addEntry(const OrderEntry& entry);
    std::optional<OrderEntry> removeSelected();
    bool moveUp();
    bool moveDown();
    // The entries given, the end slot, the first row selected.
    void resetTo(std::vector<OrderEntry> entries);

signals:
    // A row was chosen: by the user (click, keys) or by one of the
    // operations above. Runs also for the row already selected when it is
    // clicked again, as the dialogs remember which list was used last.
    void chosen();

private:
    int m_capacity;
    RemovalNumbering m_numbering;
    bool m_rebuilding = false;
};

// Shows entries in a plain list (the left-hand lists), each with its data
// in Qt::UserRole, and selects nothing.
void ShowEntries(QListWidget* list, const std::vector<OrderEntry>& entries);
// The entry of a row of such a list (or of an OrderListWidget).
OrderEntry EntryAt(const QListWidget* list, int row);
