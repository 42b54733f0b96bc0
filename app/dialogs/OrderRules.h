#pragma once

#include <QString>

#include <optional>
#include <vector>

// The rules of an ordered list that ends in an empty end slot: the stretch
// order, the message order and the music list of the selection dialogs.
// The list shows the entries in order and then the end slot (empty text,
// data 0). A new entry goes in front of the selected row, so with the end
// slot selected additions append. What an entry's data means (a stretch
// number, an image number, a working-list record) is the dialog's affair.

struct OrderEntry
{
    QString text;
    int data = 0;

    friend bool operator==(const OrderEntry&, const OrderEntry&) = default;
};

struct OrderState
{
    std::vector<OrderEntry> entries; // the order, without the end slot
    // The selected row: 0 to entries.size(), where the last row is the end
    // slot; -1 when no row is selected.
    int selected = -1;

    int endRow() const { return static_cast<int>(entries.size()); }
    bool endSlotSelected() const { return selected == endRow(); }
    // The selected row holds an entry (not the end slot, not nothing).
    bool entrySelected() const { return selected >= 0 && selected < endRow(); }

    friend bool operator==(const OrderState&, const OrderState&) = default;
};

// What removing an entry does to the data of the entries left.
enum class RemovalNumbering
{
    // The data stay (stretch and image numbers).
    Keep,
    // Every entry whose data is at or above the removed entry's data is
    // lowered by one, as the records behind the data close the gap (the
    // music list's working records).
    CloseGap,
};

// Inserts the entry in front of the selected row (in front of the first
// when nothing is selected). When the new entry stands directly before the
// end slot, the end slot is selected, so further additions append in
// order; otherwise the new entry is. Nothing happens (false) when the
// order already holds capacity entries.
bool AddToOrder(OrderState& state, const OrderEntry& entry, int capacity);

// Removes the selected entry and selects the row that now stands at its
// place (the end slot when it was the last entry). Nothing happens when
// the end slot or nothing is selected. Gives the removed entry, with the
// data it had.
std::optional<OrderEntry> RemoveFromOrder(OrderState& state, RemovalNumbering numbering);

// Moves the selected entry one row up, unless it is the first row or the
// end slot; it stays selected.
bool MoveUpInOrder(OrderState& state);

// Moves the selected entry one row down, unless it is the last entry or
// the end slot; it stays selected.
bool MoveDownInOrder(OrderState& state);

// Replaces the order with the entries given and selects the first row (the
// end slot when there are none).
void ResetOrder(OrderState& state, std::vector<OrderEntry> entries);
