/*
 * Checks a log model that appends lines with a success flag and shows one of two decorations for
 * each. The fixture supplies the model and recorders for its insert, remove, change and reset
 * signals. The tests compare both the data and the number of signals, since an attached view
 * depends on precise notifications rather than resets.
 */
#include "console/ui/core/ProgressLogModel.h"

#include "console/ui/core/tests/WatchedModelFixture.h"

#include <gtest/gtest.h>

namespace progress_log_model_test {

using namespace tw::ui;

class ProgressLogModelTest : public test::WatchedModelFixture<ProgressLogModel> {
protected:
    QVariant At(int row, int role) const { return m_model.data(m_model.index(row, 0), role); }
};

TEST_F(ProgressLogModelTest, LinesInTheOrderAddedWithTheirOutcome)
{
    m_model.SetDecorations(QStringLiteral("tick"), QStringLiteral("cross"));
    m_model.AddLine(true, QStringLiteral("Copied b.txt"));
    m_model.AddLine(false, QStringLiteral("Access denied: a.txt"));
    ASSERT_EQ(m_model.rowCount(), 2);
    EXPECT_EQ(m_model.columnCount(), ProgressLogModel::ColumnCount);
    EXPECT_EQ(m_model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Status"));
    EXPECT_EQ(At(0, Qt::DisplayRole).toString(), QStringLiteral("Copied b.txt"));
    EXPECT_EQ(At(1, RawValueRole).toString(), QStringLiteral("Access denied: a.txt"));
    EXPECT_TRUE(At(0, ProgressLogModel::SucceededRole).toBool());
    EXPECT_FALSE(At(1, ProgressLogModel::SucceededRole).toBool());
    EXPECT_EQ(At(0, Qt::DecorationRole).toString(), QStringLiteral("tick"));
    EXPECT_EQ(At(1, Qt::DecorationRole).toString(), QStringLiteral("cross"));
    // One insertion per added line and no reset, so a view can keep its selection and scroll
    // position.
    EXPECT_EQ(m_inserted.count(), 2);
    EXPECT_EQ(m_reset.count(), 0);
}

TEST_F(ProgressLogModelTest, ClearRemovesEveryLineAtOnce)
{
    // Clearing an empty model must stay silent, as there is no row range to announce.
    m_model.Clear();
    EXPECT_EQ(m_removed.count(), 0);
    for (int i = 0; i < 3; ++i)
        m_model.AddLine(i % 2 == 0, QStringLiteral("line %1").arg(i));
    m_model.Clear();
    EXPECT_EQ(m_model.rowCount(), 0);
    // The three rows go in a single removal, not one signal per line.
    EXPECT_EQ(m_removed.count(), 1);
    EXPECT_EQ(m_reset.count(), 0);
}

TEST_F(ProgressLogModelTest, NewDecorationsChangeEveryLineOnce)
{
    m_model.AddLine(true, QStringLiteral("one"));
    m_model.AddLine(false, QStringLiteral("two"));
    m_model.SetDecorations(QStringLiteral("tick"), QStringLiteral("cross"));
    // The decorations belong to the model, so lines added earlier change too. One signal covers
    // rows 0 to 1 as its first and last index.
    ASSERT_EQ(m_changed.count(), 1);
    EXPECT_EQ(m_changed.first().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(m_changed.first().at(1).toModelIndex().row(), 1);
}

} // namespace progress_log_model_test
