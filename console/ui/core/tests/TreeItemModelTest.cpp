/*
 * Drives TreeItemModel through insertion, per-item values, removal and clearing. In the first two
 * tests Qt's model tester is attached in fatal mode, so a broken model contract aborts at the call
 * that broke it, and a spy on dataChanged pins down which calls notify the views. The last test
 * builds a very deep chain and takes it apart on a limited stack, where teardown that recursed
 * level by level would overflow.
 */
#include "console/ui/core/TreeItemModel.h"
#include "testing/LimitedChild.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tree_item_model_test {

using namespace tw::ui;

TEST(TreeItemModel, InsertsAfterAnItemOrLastAndKeepsItemValues)
{
    TreeItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex folder = model.InsertItem(QStringLiteral("folder"), 15);
    const QModelIndex first = model.InsertItem(QStringLiteral("first"), 0, folder);
    model.InsertItem(QStringLiteral("last"), 0, folder);
    // The fourth argument is the sibling to insert behind: after "first" in row 0 the new item
    // takes row 1 and pushes "last" to row 2.
    const QModelIndex middle = model.InsertItem(QStringLiteral("middle"), 2, folder, first);
    EXPECT_EQ(middle.row(), 1);
    EXPECT_EQ(middle.parent(), folder);
    EXPECT_EQ(model.Text(model.index(2, 0, folder)), QStringLiteral("last"));
    EXPECT_EQ(model.Image(middle), 2);
    EXPECT_EQ(model.data(middle, ImageIndexRole).toInt(), 2);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.SetStateImage(middle, 3);
    model.SetStateImage(middle, 3); // unchanged: no signal
    model.SetItemData(middle, 42);
    // One signal comes from the first SetStateImage, the other from SetItemData.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model.data(middle, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::PartiallyChecked);
    EXPECT_FALSE(model.data(folder, Qt::CheckStateRole).isValid()); // state 0: no box
    EXPECT_EQ(model.ItemData(middle), 42u);
    EXPECT_TRUE(model.HasChildren(folder));

    EXPECT_TRUE(model.removeRows(0, 1, folder));
    EXPECT_EQ(model.rowCount(folder), 2);
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(TreeItemModel, InsertsAtARowWithTheOwnersNumber)
{
    TreeItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.InsertItem(QStringLiteral("b"), 0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex first = model.InsertItemAt(QStringLiteral("a"), 4, 0x10002, {}, 0);
    model.InsertItemAt(QStringLiteral("c"), 6, 7, {}, 2);
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(model.ItemData(first), 0x10002u);
    EXPECT_EQ(model.Image(first), 4);
    EXPECT_EQ(model.Text(model.index(1, 0)), QStringLiteral("b"));
    EXPECT_EQ(model.ItemData(model.index(2, 0)), 7u);
    // Image and number arrive together with the new row, so the views get no separate dataChanged
    // for them.
    EXPECT_EQ(changed.count(), 0);
}

TEST(TreeItemModel, ADeepTreeIsClearedAndDestroyedWithinASmallStack)
{
    constexpr int kDepth = 100000;
    const auto takesApart = [](bool clear) {
        TreeItemModel model;
        QModelIndex item;
        for (int level = 0; level < kDepth; ++level)
            item = model.InsertItem(QStringLiteral("F"), 0, item);
        if (clear) {
            model.Clear();
            return model.rowCount() == 0;
        }
        // Without Clear it is the model's destructor that takes the chain apart, as the lambda
        // returns.
        return true;
    };
    for (const bool clear : { false, true })
        EXPECT_EQ(tw::testsupport::RunsWithStackLimit(256 * 1024, [&] { return takesApart(clear); }),
            std::optional<bool>(true))
            << clear;
}

} // namespace tree_item_model_test
