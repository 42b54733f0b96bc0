/*
 * Checks the functions that add, remove, move and reset entries in an order, working on a plain
 * state of entries plus a selected row. The row equal to the number of entries is the end slot,
 * and -1 stands for no selection. Each function changes the state in place, so the tables compare
 * both the resulting data and the resulting selection. An operation that is refused must leave
 * both as they were.
 */
#include "OrderRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// An order written as its entries' data; each entry's text names its data.
OrderState order(const std::vector<int>& data, int selected)
{
    OrderState state;
    for (int d : data)
        state.entries.push_back({QStringLiteral("item %1 ").arg(d), d});
    state.selected = selected;
    return state;
}

// Reduces a state to its numbers, so that expected orders can be written as short lists; texts are
// compared separately where they matter.
std::vector<int> dataOf(const OrderState& state)
{
    std::vector<int> data;
    for (const OrderEntry& entry : state.entries)
        data.push_back(entry.data);
    return data;
}

// Fills an order of n entries with numbers from 1 to 99 that start at 2 and wrap: entry 98 holds
// 99, entry 99 holds 1, entry 100 holds 2. Longer orders therefore contain duplicates, which still
// count towards the capacity.
std::vector<int> count(int n)
{
    std::vector<int> data;
    for (int i = 1; i <= n; ++i)
        data.push_back(i % 99 + 1);
    return data;
}

// The capacities of the three orders: stretches, messages, and songs (64
// lines with the end line).
constexpr int kStretchOrder = 255;
constexpr int kMessageOrder = 128;
constexpr int kMusicLines = 63;

} // namespace

TEST(OrderRules, AddGoesInFrontOfTheSelectedRow)
{
    struct Case
    {
        const char* what;
        std::vector<int> before;
        // Zero-based row before the addition. A value outside the rows, such as -1 or 7 for two
        // entries, inserts at the front.
        int selected;
        // The limit on entries, with the end slot not counted: at 3, an order of two still takes
        // one more and an order of three refuses.
        int capacity;
        bool added;
        std::vector<int> after;
        // With an entry selected the row number stays, so it now names the new entry: adding at
        // row 1 of 1, 2, 3 gives 1, 9, 2, 3 with row 1 selected. With the end slot selected the
        // row grows by one to stay on the end slot. An empty order with no selection behaves like
        // the latter and ends at row 1.
        int selectedAfter;
    } cases[] = {
        {"end slot selected: appends and keeps the end slot", {1, 2}, 2, 255, true, {1, 2, 9}, 3},
        {"empty order, end slot selected", {}, 0, 255, true, {9}, 1},
        {"an entry selected: inserted before it, the new entry selected",
         {1, 2, 3},
         1,
         255,
         true,
         {1, 9, 2, 3},
         1},
        {"the last entry selected: the new entry stays selected", {1, 2}, 1, 255, true, {1, 9, 2}, 1},
        {"the first entry selected", {1, 2}, 0, 255, true, {9, 1, 2}, 0},
        {"nothing selected: in front of the first", {1, 2}, -1, 255, true, {9, 1, 2}, 0},
        {"nothing selected, empty order: lands before the end slot", {}, -1, 255, true, {9}, 1},
        {"a row past the end counts as none", {1, 2}, 7, 255, true, {9, 1, 2}, 0},
        {"the same number twice", {9}, 1, 255, true, {9, 9}, 2},
        {"one below the capacity", {1, 2}, 2, 3, true, {1, 2, 9}, 3},
        {"full", {1, 2, 3}, 3, 3, false, {1, 2, 3}, 3},
        {"255 stretches", count(kStretchOrder), kStretchOrder, kStretchOrder, false, count(kStretchOrder),
         kStretchOrder},
        {"254 stretches take one more", count(254), 254, kStretchOrder, true,
         [] {
             // The end slot is selected, so the expected order is the same 254 numbers with 9 at
             // the back.
             auto d = count(254);
             d.push_back(9);
             return d;
         }(),
         255},
        {"128 messages", count(kMessageOrder), 0, kMessageOrder, false, count(kMessageOrder), 0},
        {"63 songs (64 lines with the end line)", count(kMusicLines), 5, kMusicLines, false,
         count(kMusicLines), 5},
    };
    for (const Case& c : cases) {
        OrderState state = order(c.before, c.selected);
        // Changes the state in place, so this has to run before the two checks that follow.
        EXPECT_EQ(AddToOrder(state, {QStringLiteral("item 9 "), 9}, c.capacity), c.added) << c.what;
        EXPECT_EQ(dataOf(state), c.after) << c.what;
        EXPECT_EQ(state.selected, c.selectedAfter) << c.what;
    }
}

TEST(OrderRules, RepeatedAddsAppendOrStackInFrontOfTheSelection)
{
    // With the end slot selected, the order grows in the order of adding.
    OrderState state = order({}, 0);
    // The selection moves from row 0 to 1, 2 and 3 as the end slot is pushed along, which keeps
    // the order of adding.
    for (int d : {4, 7, 2})
        AddToOrder(state, {QString(), d}, kStretchOrder);
    EXPECT_EQ(dataOf(state), (std::vector<int>{4, 7, 2}));
    EXPECT_TRUE(state.endSlotSelected());

    // With an entry selected, a second addition goes in front of the first.
    state = order({1, 2}, 0);
    // Gives 5, 1, 2 with row 0 still selected, so the next addition lands in front of the 5.
    AddToOrder(state, {QString(), 5}, kStretchOrder);
    AddToOrder(state, {QString(), 6}, kStretchOrder);
    EXPECT_EQ(dataOf(state), (std::vector<int>{6, 5, 1, 2}));
    EXPECT_EQ(state.selected, 0);
}

TEST(OrderRules, RemoveTakesTheSelectedEntryAndSelectsTheRowAtItsPlace)
{
    struct Case
    {
        const char* what;
        std::vector<int> before;
        int selected;
        // Keep leaves the remaining numbers alone. CloseGap lowers each number above the removed
        // one: taking 3 out of 3, 1, 4, 2 leaves 1, 4, 2, and the 4 becomes 3. It goes by the
        // number, not by the place in the list.
        RemovalNumbering numbering;
        // Empty where nothing can be removed: the end slot, no selection or an empty order.
        std::optional<int> removed;
        std::vector<int> after;
        // The row number does not change on removal, so it names the entry that moved up, or the
        // end slot when the last entry was taken: row 2 of three entries is the end slot of two.
        int selectedAfter;
    } cases[] = {
        {"an entry in the middle", {1, 2, 3}, 1, RemovalNumbering::Keep, 2, {1, 3}, 1},
        {"the last entry: the end slot is selected", {1, 2, 3}, 2, RemovalNumbering::Keep, 3, {1, 2}, 2},
        {"the only entry", {4}, 0, RemovalNumbering::Keep, 4, {}, 0},
        {"one of two equal entries", {5, 5}, 0, RemovalNumbering::Keep, 5, {5}, 0},
        {"the end slot selected: nothing", {1, 2, 3}, 3, RemovalNumbering::Keep, std::nullopt, {1, 2, 3}, 3},
        {"nothing selected: nothing", {1, 2, 3}, -1, RemovalNumbering::Keep, std::nullopt, {1, 2, 3}, -1},
        {"empty order", {}, 0, RemovalNumbering::Keep, std::nullopt, {}, 0},
        {"numbers stay", {3, 1, 4, 2}, 0, RemovalNumbering::Keep, 3, {1, 4, 2}, 0},
        // The songs' records close the gap: records above the removed one
        // move down by one, so do the lines naming them.
        {"records above the removed one move down",
         {3, 1, 4, 2},
         0,
         RemovalNumbering::CloseGap,
         3,
         {1, 3, 2},
         0},
        {"the lowest record removed", {2, 1, 3}, 1, RemovalNumbering::CloseGap, 1, {1, 2}, 1},
        {"the highest record removed", {2, 3, 1}, 1, RemovalNumbering::CloseGap, 3, {2, 1}, 1},
    };
    for (const Case& c : cases) {
        OrderState state = order(c.before, c.selected);
        const std::optional<OrderEntry> removed = RemoveFromOrder(state, c.numbering);
        // Stops the test on a mismatch, because the comparison below reads the expected value
        // whenever something was removed.
        ASSERT_EQ(removed.has_value(), c.removed.has_value()) << c.what;
        if (removed) {
            EXPECT_EQ(removed->data, *c.removed) << c.what;
            // The removed entry comes back with its own text and number, as they were before any
            // renumbering.
            EXPECT_EQ(removed->text, QStringLiteral("item %1 ").arg(*c.removed)) << c.what;
        }
        EXPECT_EQ(dataOf(state), c.after) << c.what;
        EXPECT_EQ(state.selected, c.selectedAfter) << c.what;
    }
}

TEST(OrderRules, MovesStopAtTheEdgesAndAtTheEndSlot)
{
    enum Move
    {
        Up,
        Down
    };
    struct Case
    {
        const char* what;
        Move move;
        std::vector<int> before;
        int selected;
        // False where there is no neighbour to swap with, and then the order and the selection
        // must be unchanged.
        bool moved;
        std::vector<int> after;
        // The selection follows the moved entry: moving row 1 up selects row 0, so repeated moves
        // carry the same entry along.
        int selectedAfter;
    } cases[] = {
        {"up from the middle", Up, {1, 2, 3}, 1, true, {2, 1, 3}, 0},
        {"up from the last entry", Up, {1, 2, 3}, 2, true, {1, 3, 2}, 1},
        {"up on the first entry", Up, {1, 2, 3}, 0, false, {1, 2, 3}, 0},
        {"up on the end slot", Up, {1, 2, 3}, 3, false, {1, 2, 3}, 3},
        {"up with nothing selected", Up, {1, 2, 3}, -1, false, {1, 2, 3}, -1},
        {"down from the first entry", Down, {1, 2, 3}, 0, true, {2, 1, 3}, 1},
        {"down to the last place", Down, {1, 2, 3}, 1, true, {1, 3, 2}, 2},
        {"down on the last entry: never past the end slot", Down, {1, 2, 3}, 2, false, {1, 2, 3}, 2},
        {"down on the end slot", Down, {1, 2, 3}, 3, false, {1, 2, 3}, 3},
        {"down on the only entry", Down, {7}, 0, false, {7}, 0},
        {"down in an empty order", Down, {}, 0, false, {}, 0},
    };
    for (const Case& c : cases) {
        OrderState state = order(c.before, c.selected);
        const bool moved = c.move == Up ? MoveUpInOrder(state) : MoveDownInOrder(state);
        EXPECT_EQ(moved, c.moved) << c.what;
        EXPECT_EQ(dataOf(state), c.after) << c.what;
        EXPECT_EQ(state.selected, c.selectedAfter) << c.what;
    }
}

TEST(OrderRules, ResetSelectsTheFirstRow)
{
    // Starts on the end slot, row 2, so that the return to row 0 is a visible change.
    OrderState state = order({1, 2}, 2);
    // Only the entries are passed on; the -1 given to the helper plays no part in the result.
    ResetOrder(state, order({4, 5, 6}, -1).entries);
    EXPECT_EQ(dataOf(state), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(state.selected, 0);

    ResetOrder(state, {});
    EXPECT_TRUE(state.entries.empty());
    EXPECT_TRUE(state.endSlotSelected()) << "an empty order leaves only the end slot to select";
}
