/*
 * Checks the table model that shows an alarm's criteria, one per row with a check in the first
 * column. The tests fill it with setCriteria, read it through roles as a view would, and toggle a
 * check with setData. A changed check is passed to a handler, and a refill must change only the
 * rows that differ. Qt's model tester watches each model throughout and aborts on an inconsistent
 * signal or index.
 */
#include "console/alarms/CriteriaListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace criteria_list_model_test {

// Display type 2 is the one shown as "Custom". The title match is left at its default, hence the
// "(Exact)" after the title.
CCriterion criterion(const char* column, bool enabled)
{
    CCriterion c;
    c.SetColumnTitle(QString::fromLatin1(column)).SetEnabled(enabled).SetDisplayType(2).SetValue(QStringLiteral("v"));
    return c;
}

TEST(CriteriaListModelTest, RowsShowTheCriteriaAndTheirChecks)
{
    CriteriaListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setCriteria({ criterion("Name", true), criterion("Status", false) });
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(CriteriaListModel::ColumnTitleColumn, Qt::Horizontal, Qt::DisplayRole).toString(),
        QStringLiteral("Column Title"));
    EXPECT_EQ(model.index(0, CriteriaListModel::EnableColumn).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.index(1, CriteriaListModel::EnableColumn).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The enable column shows a check and no text.
    EXPECT_TRUE(model.index(0, CriteriaListModel::EnableColumn).data().toString().isEmpty());
    EXPECT_EQ(model.index(1, CriteriaListModel::ColumnTitleColumn).data().toString(), QStringLiteral("Status (Exact)"));
    EXPECT_EQ(model.index(1, CriteriaListModel::DisplayTypeColumn).data().toString(), QStringLiteral("Custom"));
    // The index role is answered in other columns too, so a view can find the criterion from
    // whichever cell was clicked.
    EXPECT_EQ(model.index(1, CriteriaListModel::ValueColumn).data(CriteriaListModel::CriterionIndexRole).toInt(), 1);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
}

TEST(CriteriaListModelTest, AToggledCheckGoesToTheHandlerAndRefillsNeverReset)
{
    CriteriaListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<std::pair<int, bool>> toggled;
    model.setEnabledHandler([&toggled](int index, bool enabled) { toggled.append({ index, enabled }); });
    model.setCriteria({ criterion("A", true), criterion("B", true), criterion("C", true) });
    // The spies start after the first fill, so its signals are not counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);

    EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(toggled, (QList<std::pair<int, bool>> { { 1, false } }));
    EXPECT_EQ(model.index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Only the check can be edited; the other columns refuse a new value.
    EXPECT_FALSE(model.setData(model.index(1, 2), QStringLiteral("x"), Qt::EditRole));

    // Rows are matched by position: row 0 still shows A and sends nothing, row 1 turns from B to
    // C, and row 2 is removed. A reset would cost a view its selection.
    model.setCriteria({ criterion("A", true), criterion("C", true) });
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(removals.size(), 1);
    EXPECT_EQ(changes.size(), 2) << "the toggle, then the row that changed";
    EXPECT_EQ(resets.size(), 0);
}

} // namespace criteria_list_model_test
} // namespace tw::alarms
