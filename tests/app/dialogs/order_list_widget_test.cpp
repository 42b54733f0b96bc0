/*
 * Exercises the list widget that shows an order of entries followed by one empty end slot. Each
 * test loads a state, acts as the dialog or the user would, then compares the rows, the current
 * row and the number of chosen signals. The end slot is a real row of the widget but is left out
 * of the order data, so the row count is one more than the number of entries.
 */
#include "OrderListWidget.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<OrderEntry> entries(const std::vector<int>& data)
{
    std::vector<OrderEntry> list;
    for (int d : data)
        list.push_back({QStringLiteral("line %1 ").arg(d), d});
    return list;
}

} // namespace

TEST(OrderListWidget, ShowsTheOrderThenTheEndSlot)
{
    OrderListWidget list(255, RemovalNumbering::Keep);
    list.setState({entries({5, 1, 5}), 1});
    // Three entries and the end slot make four rows, the end slot being row 3.
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("line 5 "));
    EXPECT_EQ(list.item(2)->data(Qt::UserRole).toInt(), 5);
    EXPECT_EQ(list.item(3)->text(), QString()) << "the end slot is empty";
    EXPECT_EQ(list.item(3)->data(Qt::UserRole).toInt(), 0);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(list.selectedData(), 1);
    EXPECT_EQ(list.orderData(), (std::vector<int>{5, 1, 5}));
    EXPECT_EQ(list.state(), (OrderState{entries({5, 1, 5}), 1}));

    OrderListWidget empty(255, RemovalNumbering::Keep);
    EXPECT_EQ(empty.count(), 1) << "a new list holds the end slot";
    EXPECT_TRUE(empty.orderData().empty());
}

TEST(OrderListWidget, EveryOperationReportsTheRowItSelects)
{
    OrderListWidget list(255, RemovalNumbering::Keep);
    list.setState({entries({1, 2, 3}), 2});
    // Created after setState, so the counts below start from zero whatever loading the state
    // emitted.
    QSignalSpy chosen(&list, &OrderListWidget::chosen);

    // The row stays 2, but it is now the end slot: the dialog must hear of it.
    ASSERT_TRUE(list.removeSelected());
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_TRUE(list.endSlotSelected());
    EXPECT_EQ(list.selectedData(), 0);

    // Row 2 is the end slot, so 8 is appended to 1, 2 and the selection follows the end slot to
    // row 3.
    EXPECT_TRUE(list.addEntry({QStringLiteral("line 8 "), 8}));
    EXPECT_EQ(chosen.count(), 2);
    EXPECT_TRUE(list.endSlotSelected());

    // Operations that change nothing report nothing.
    EXPECT_FALSE(list.moveUp());
    EXPECT_FALSE(list.moveDown());
    EXPECT_FALSE(list.removeSelected());
    EXPECT_EQ(chosen.count(), 2);

    list.setCurrentRow(0);
    EXPECT_EQ(chosen.count(), 3);
    // Swaps rows 0 and 1 of 1, 2, 8, and the selection travels with the entry to row 1.
    EXPECT_TRUE(list.moveDown());
    EXPECT_EQ(chosen.count(), 4);
    EXPECT_EQ(list.orderData(), (std::vector<int>{2, 1, 8}));
    EXPECT_EQ(list.currentRow(), 1);

    list.resetTo(entries({7, 6}));
    EXPECT_EQ(chosen.count(), 5);
    EXPECT_EQ(list.currentRow(), 0);
}

TEST(OrderListWidget, AClickOnTheSelectedRowIsReportedToo)
{
    OrderListWidget list(255, RemovalNumbering::Keep);
    list.setState({entries({1, 2}), 1});
    list.resize(200, 200);
    list.show();
    // The click position comes from the laid-out item, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy chosen(&list, &OrderListWidget::chosen);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
    // Row 1 was already current, so a signal tied only to a change of row would not fire here. The
    // test asks for at least one report, not exactly one.
    EXPECT_GE(chosen.count(), 1);
    EXPECT_EQ(list.currentRow(), 1);
}

TEST(OrderListWidget, MusicLinesCloseTheGapOfTheirRecords)
{
    // The music list: 63 songs at most, and each line names a working
    // record that moves down when a record below it is removed.
    OrderListWidget list(63, RemovalNumbering::CloseGap);
    std::vector<int> records;
    for (int r = 1; r <= 62; ++r)
        records.push_back(r);
    // Row 62 is the end slot after 62 entries, so the next addition is appended.
    list.setState({entries(records), 62});
    EXPECT_FALSE(list.isFull());
    EXPECT_TRUE(list.addEntry({QStringLiteral("line 63 "), 63}));
    EXPECT_TRUE(list.isFull());
    EXPECT_EQ(list.count(), 64) << "63 songs and the end line";
    // The capacity counts songs without the end line, so the 64th song is refused although 64 rows
    // are showing.
    EXPECT_FALSE(list.addEntry({QStringLiteral("line 64 "), 64}));

    // Rows count from 0 and records from 1, so row 4 holds record 5.
    list.setCurrentRow(4);
    const std::optional<OrderEntry> removed = list.removeSelected();
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->data, 5);
    std::vector<int> expected;
    for (int r = 1; r <= 62; ++r)
        expected.push_back(r);
    EXPECT_EQ(list.orderData(), expected) << "records 6 to 63 became 5 to 62";
    // Only the data is renumbered: row 4 now carries record 5 but still shows the text made for
    // record 6.
    EXPECT_EQ(list.item(4)->text(), QStringLiteral("line 6 ")) << "texts stay with their lines";
    EXPECT_EQ(list.currentRow(), 4);
}
