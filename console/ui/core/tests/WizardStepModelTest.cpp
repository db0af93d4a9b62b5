/*
 * Checks WizardStepModel, a list of step titles with one current row, on the watched fixture,
 * which supplies the model, the tester and the signal spies. The tests fill the list, move the
 * current row and refill it, and count the signals to make sure that views are told of the rows
 * affected and are not reset.
 */
#include "console/ui/core/WizardStepModel.h"

#include "console/ui/core/tests/WatchedModelFixture.h"

#include <gtest/gtest.h>

namespace wizard_step_model_test {

using namespace tw::ui;

class WizardStepModelTest : public test::WatchedModelFixture<WizardStepModel> {
protected:
    bool IsCurrent(int row) const { return m_model.data(m_model.index(row), WizardStepModel::CurrentRole).toBool(); }
};

TEST_F(WizardStepModelTest, EntriesInPageOrderWithTheFirstCurrent)
{
    m_model.SetEntries({ QStringLiteral("General"), QStringLiteral("Client\nScript"), QStringLiteral("Finish") });
    ASSERT_EQ(m_model.rowCount(), 3);
    EXPECT_EQ(m_model.data(m_model.index(1), Qt::DisplayRole).toString(), QStringLiteral("Client\nScript"));
    EXPECT_EQ(m_model.data(m_model.index(2), RawValueRole).toString(), QStringLiteral("Finish"));
    EXPECT_TRUE(IsCurrent(0));
    EXPECT_FALSE(IsCurrent(1));
    // Three entries come in as one range, hence one signal.
    EXPECT_EQ(m_inserted.count(), 1);
}

TEST_F(WizardStepModelTest, ANewCurrentEntryChangesTheOldAndTheNewRow)
{
    m_model.SetEntries({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    m_model.SetCurrent(2);
    EXPECT_TRUE(IsCurrent(2));
    EXPECT_FALSE(IsCurrent(0));
    // The old row is reported before the new one.
    ASSERT_EQ(m_changed.count(), 2);
    EXPECT_EQ(m_changed[0].at(0).toModelIndex().row(), 0);
    EXPECT_EQ(m_changed[1].at(0).toModelIndex().row(), 2);
    m_model.SetCurrent(2);
    m_model.SetCurrent(9); // no such row: only the old one changes
    // Setting row 2 again is silent and moving to 9 reports row 2 alone, so the count goes from 2
    // to 3.
    EXPECT_EQ(m_changed.count(), 3);
    EXPECT_EQ(m_model.Current(), 9);
}

TEST_F(WizardStepModelTest, RefillsGrowShrinkAndChangeWithoutReset)
{
    m_model.SetEntries({ QStringLiteral("a"), QStringLiteral("b") });
    m_model.SetEntries({ QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c") });
    m_model.SetEntries({ QStringLiteral("x") });
    EXPECT_EQ(m_model.Entries(), QStringList { QStringLiteral("x") });
    // The first fill inserts a and b. The second changes b to B and inserts c. The third changes a
    // to x and removes the other two rows as one range.
    EXPECT_EQ(m_inserted.count(), 2);
    EXPECT_EQ(m_removed.count(), 1);
    EXPECT_EQ(m_changed.count(), 2);
    EXPECT_EQ(m_reset.count(), 0);
}

} // namespace wizard_step_model_test
