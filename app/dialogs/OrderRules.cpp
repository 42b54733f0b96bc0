/*
 * Edits an order held as plain data, in place. Functions that can refuse check first and then
 * leave the state untouched; those that succeed leave the selection on an existing row, counting
 * the end slot.
 */
#include "OrderRules.h"

#include <utility>

bool AddToOrder(OrderState& state, const OrderEntry& entry, int capacity)
{
    if (state.endRow() >= capacity)
        return false;
    // A selection out of range counts as none and inserts at row 0.
    const int at = state.selected >= 0 && state.selected <= state.endRow() ? state.selected : 0;
    state.entries.insert(state.entries.begin() + at, entry);
    // endRow() already counts the new entry here. With two entries and the end slot (row 2)
    // selected, at is 2 and endRow() 3, so row 3 is selected.
    state.selected = at == state.endRow() - 1 ? state.endRow() : at;
    return true;
}

std::optional<OrderEntry> RemoveFromOrder(OrderState& state, RemovalNumbering numbering)
{
    if (!state.entrySelected())
        return std::nullopt;
    const int at = state.selected;
    // Copied before the erase, as the renumbering below still compares against its data.
    OrderEntry removed = state.entries[static_cast<std::size_t>(at)];
    state.entries.erase(state.entries.begin() + at);
    if (numbering == RemovalNumbering::CloseGap) {
        for (OrderEntry& entry : state.entries) {
            // Data 3, 1, 2 without the 1 becomes 2, 1.
            if (entry.data >= removed.data)
                --entry.data;
        }
    }
    // The row at the same place: the next entry, or the end slot.
    state.selected = at;
    return removed;
}

bool MoveUpInOrder(OrderState& state)
{
    if (!state.entrySelected() || state.selected == 0)
        return false;
    const auto at = static_cast<std::size_t>(state.selected);
    std::swap(state.entries[at], state.entries[at - 1]);
    --state.selected;
    return true;
}

bool MoveDownInOrder(OrderState& state)
{
    // The last entry stands at endRow() - 1; stopping there keeps at + 1 inside the vector.
    if (!state.entrySelected() || state.selected >= state.endRow() - 1)
        return false;
    const auto at = static_cast<std::size_t>(state.selected);
    std::swap(state.entries[at], state.entries[at + 1]);
    ++state.selected;
    return true;
}

void ResetOrder(OrderState& state, std::vector<OrderEntry> entries)
{
    state.entries = std::move(entries);
    state.selected = 0;
}
