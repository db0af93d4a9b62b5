/*
 * Checks a tree model whose items hold one tab-separated text, split into columns when it is read.
 * The tests cover the splitting, then take one model through adding columns, inserting, renaming
 * and deleting items, and last the limit on columns. Signal spies and Qt's model tester watch the
 * changes, as attached views rely on the same signals.
 */
#include "console/ui/core/ColumnTreeModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace column_tree_model_test {

using tw::ui::ColumnTreeModel;

TEST(ColumnTreeModel, FieldsAreTheTabSeparatedParts)
{
    // An empty part between two tabs keeps its column, so "c" stays in column 2 of "a\t\tc". A
    // column past the last part gives an empty text, not an error.
    const struct {
        const char* text;
        int column;
        const char* field;
    } cases[] = {
        { "no tabs", 0, "no tabs" },
        { "no tabs", 1, "" },
        { "a\tb\tc", 0, "a" },
        { "a\tb\tc", 2, "c" },
        { "a\t\tc", 1, "" },
        { "a\tb", 5, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnTreeModel::Field(QString::fromUtf8(c.text), c.column), QString::fromUtf8(c.field))
            << c.text << " " << c.column;
}

TEST(ColumnTreeModel, ChangesPassTheModelTesterWithCountedSignals)
{
    ColumnTreeModel model;
    // The tester and the spies must be attached before the first change. The tester checks the
    // model as it changes and aborts on a broken rule; the spies count from the moment they are
    // made.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy rowsInserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy rowsRemoved(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    EXPECT_EQ(model.InsertColumn(-1, QStringLiteral("Name")), 0);
    EXPECT_EQ(model.InsertColumn(-1, QStringLiteral("Size")), 1);
    // Position -1 appends, while 1 inserts before "Size" and moves it to column 2.
    EXPECT_EQ(model.InsertColumn(1, QStringLiteral("Kind")), 1);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Size"));

    const QModelIndex root = model.InsertItem(QStringLiteral("root\tfolder\t3"));
    const QModelIndex child = model.InsertItem(QStringLiteral("child\tfile"), root);
    const QModelIndex first = model.InsertItem(QStringLiteral("first"), root, 0);
    model.InsertItem(QStringLiteral("grandchild\tfile\t12"), child);
    EXPECT_EQ(rowsInserted.count(), 4);
    EXPECT_EQ(model.rowCount(root), 2);
    // Inserting "first" at row 0 moved "child" to row 1, so from here on it is looked up afresh by
    // row.
    EXPECT_EQ(model.index(1, 0, root).data().toString(), QStringLiteral("child"));
    EXPECT_EQ(model.index(0, 2, root).data().toString(), QString());
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(model.index(0, 1, model.index(1, 0, root)).data(ColumnTreeModel::ItemTextRole).toString(),
        QStringLiteral("grandchild\tfile\t12"));
    EXPECT_EQ(first.parent(), root);

    EXPECT_TRUE(model.SetItemText(model.index(1, 0, root), QStringLiteral("renamed\tlink\t1")));
    // One signal covers the whole row, although the new text changes several columns.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.index(1, 2, root).data().toString(), QStringLiteral("1"));
    // The index may point at any column of the row; the full text comes back, not the field.
    EXPECT_EQ(model.GetItemText(model.index(1, 1, root)), QStringLiteral("renamed\tlink\t1"));
    EXPECT_EQ(model.GetItemText({}), QString());

    EXPECT_TRUE(model.DeleteItem(model.index(1, 0, root)));
    EXPECT_EQ(model.rowCount(root), 1);
    model.DeleteAllItems();
    EXPECT_EQ(model.rowCount(), 0);
    // Deleting a branch counts once, with "grandchild" going along with its parent. Clearing the
    // tree adds the second signal by removing the rows left at the top, and must not reset the
    // model.
    EXPECT_EQ(rowsRemoved.count(), 2);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_FALSE(model.DeleteItem({}));
}

TEST(ColumnTreeModel, AtMostSixteenColumns)
{
    ColumnTreeModel model;
    for (int column = 0; column < ColumnTreeModel::kMaxColumns; ++column)
        EXPECT_EQ(model.InsertColumn(-1, QString::number(column)), column);
    // A refused column returns -1 and leaves the count at 16.
    EXPECT_EQ(model.InsertColumn(-1, QStringLiteral("seventeenth")), -1);
    EXPECT_EQ(model.columnCount(), 16);
}

} // namespace column_tree_model_test
