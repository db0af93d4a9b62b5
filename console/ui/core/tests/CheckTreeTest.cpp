#include "console/ui/core/CheckTree.h"
#include "console/ui/core/TreeItemModel.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace check_tree_test {

using namespace tw::ui;
namespace ct = tw::ui::check_tree;

// folder A { a1, a2, folder B { b1, b2 } }, c; every box unchecked.
class CheckTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        A = model.InsertItem(QStringLiteral("A"), 0);
        a1 = model.InsertItem(QStringLiteral("a1"), 0, A);
        a2 = model.InsertItem(QStringLiteral("a2"), 0, A);
        B = model.InsertItem(QStringLiteral("B"), 0, A);
        b1 = model.InsertItem(QStringLiteral("b1"), 0, B);
        b2 = model.InsertItem(QStringLiteral("b2"), 0, B);
        c = model.InsertItem(QStringLiteral("c"), 0);
        ct::SetStateRecursive(model, {}, ct::Unchecked);
    }
    QList<int> States() const
    {
        QList<int> states;
        for (const QPersistentModelIndex* item : Items())
            states.append(model.StateImage(*item));
        return states;
    }

    QList<const QPersistentModelIndex*> Items() const { return { &A, &a1, &a2, &B, &b1, &b2, &c }; }

    TreeItemModel model;
    QAbstractItemModelTester tester { &model, QAbstractItemModelTester::FailureReportingMode::Fatal };
    QPersistentModelIndex A, a1, a2, B, b1, b2, c;
};

TEST_F(CheckTreeTest, ClicksPropagateDownAndUp)
{
    struct Step {
        int item; // A, a1, a2, B, b1, b2, c
        QList<int> states; // A, a1, a2, B, b1, b2, c
    };
    const Step steps[] = {
        { 0, { 2, 2, 2, 2, 2, 2, 1 } }, // a folder checks everything below it
        { 4, { 3, 2, 2, 3, 1, 2, 1 } }, // one leaf unchecked: partly checked up the line
        { 0, { 1, 1, 1, 1, 1, 1, 1 } }, // a partly checked folder unchecks everything
        { 5, { 3, 1, 1, 3, 1, 2, 1 } },
        { 4, { 3, 1, 1, 2, 2, 2, 1 } },
        { 4, { 3, 1, 1, 3, 1, 2, 1 } },
        { 5, { 1, 1, 1, 1, 1, 1, 1 } }, // unchecking all: back to 1
        { 6, { 1, 1, 1, 1, 1, 1, 2 } },
    };
    for (const Step& step : steps) {
        const QPersistentModelIndex& item = *Items()[step.item];
        ct::ClickBox(model, item);
        EXPECT_EQ(States(), step.states) << model.Text(item).toStdString();
    }
}

TEST_F(CheckTreeTest, ClickOnAnItemWithoutBoxClearsItsBranch)
{
    model.SetStateImage(B, ct::NoBox);
    ct::ClickBox(model, B);
    EXPECT_EQ(States(), QList<int>({ 1, 1, 1, 0, 0, 0, 1 }));
}

TEST_F(CheckTreeTest, CountsAddOnlyLeaves)
{
    ct::ClickBox(model, B);
    model.SetStateImage(a2, ct::NoBox);
    int checked = 10;
    int unchecked = 20;
    ct::CountLeafStates(model, {}, checked, unchecked);
    EXPECT_EQ(checked, 12); // b1, b2 added
    EXPECT_EQ(unchecked, 22); // a1, c added; a2 without a box is not counted
    EXPECT_EQ(ct::CountsParam(2, 3), (2 << 16) | 3);
}

TEST_F(CheckTreeTest, CheckedLeafTextsAndChildByText)
{
    ct::ClickBox(model, B);
    ct::ClickBox(model, c);
    QStringList texts { QStringLiteral("stale") };
    ct::GetCheckedLeafTexts(model, texts, {});
    EXPECT_EQ(texts, QStringList({ QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("c") }));
    ct::GetCheckedLeafTexts(model, texts, B); // appends below a folder
    EXPECT_EQ(texts.size(), 5);
    EXPECT_EQ(ct::FindChildByText(model, A, QStringLiteral("a2")), QModelIndex(a2));
    EXPECT_FALSE(ct::FindChildByText(model, A, QStringLiteral("A2")).isValid());
    EXPECT_FALSE(ct::FindChildByText(model, A, QStringLiteral("b1")).isValid()); // direct children only
}

} // namespace check_tree_test
