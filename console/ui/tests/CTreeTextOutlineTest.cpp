/*
 * Turns a tree widget into indented lines of text and compares them with lines written out by
 * hand. The fixture fills a small tree in which some branches are collapsed and some roots carry
 * data, the two things the flags select by. An outline is built from the tree and both flags, and
 * Lines() then gives the rows from top to bottom, three spaces deeper per level.
 */
#include "console/ui/CTreeTextOutline.h"

#include "console/ui/core/TreeOutline.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tw::ui {
namespace ctree_text_outline_test {

// Root A (collapsed) > A1 (expanded) > A11; root B (expanded) > B1 > B11
// (B1 collapsed); root C without children.
class CTreeTextOutlineTest : public ::testing::Test {
protected:
    CTreeTextOutlineTest()
    {
        auto* a = Add(nullptr, "A", 1);
        auto* a1 = Add(a, "A1", 0);
        Add(a1, "A11", 0);
        auto* b = Add(nullptr, "B", 0);
        auto* b1 = Add(b, "B1", 0);
        Add(b1, "B11", 0);
        Add(nullptr, "C", 2);
        a1->setExpanded(true);
        b->setExpanded(true);
    }

    QTreeWidgetItem* Add(QTreeWidgetItem* parent, const char* text, int data)
    {
        // Constructing the item with its parent or the tree appends it there and hands over
        // ownership, so nothing has to be deleted.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&m_tree);
        item->setText(0, QLatin1String(text));
        // Zero leaves the role unset, so such an item has no data at all rather than a stored 0.
        if (data != 0)
            item->setData(0, Qt::UserRole, data);
        return item;
    }

    QTreeWidget m_tree;
};

TEST_F(CTreeTextOutlineTest, LinesFollowTheFlags)
{
    const struct {
        bool onlyWithData, includeCollapsed;
        QStringList lines;
    } cases[] = {
        { false, true,
            { QStringLiteral("A"), QStringLiteral("   A1"), QStringLiteral("      A11"), QStringLiteral("B"),
                QStringLiteral("   B1"), QStringLiteral("      B11"), QStringLiteral("C") } },
        // A is collapsed: its expanded child stays hidden with it.
        { false, false, { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("   B1"), QStringLiteral("C") } },
        { true, true,
            { QStringLiteral("A"), QStringLiteral("   A1"), QStringLiteral("      A11"), QStringLiteral("C") } },
    };
    // In the last case A1 and A11 are listed under A although they have no data of their own,
    // while B's branch, which has none anywhere, is dropped.
    for (const auto& c : cases)
        EXPECT_EQ(CTreeTextOutline(m_tree, c.onlyWithData, c.includeCollapsed).Lines(), c.lines)
            << c.onlyWithData << c.includeCollapsed;
}

TEST_F(CTreeTextOutlineTest, LongTextsAreCutAndAnEmptyTreeGivesNoLines)
{
    // C is a root and comes last, so its line has no indent and its length is that of the cut text
    // alone.
    m_tree.topLevelItem(2)->setText(0, QString(kOutlineTextLimit + 10, QLatin1Char('x')));
    const QStringList lines = CTreeTextOutline(m_tree, false, true).Lines();
    EXPECT_EQ(lines.last().size(), kOutlineTextLimit);
    // A surrogate pair that would straddle the limit is left out whole.
    const QString before(kOutlineTextLimit - 1, QLatin1Char('x'));
    m_tree.topLevelItem(2)->setText(0, before + QStringLiteral("\U0001F600"));
    // The text is one unit over the limit, and the line ends up one unit under it.
    EXPECT_EQ(CTreeTextOutline(m_tree, false, true).Lines().last(), before);

    QTreeWidget empty;
    EXPECT_TRUE(CTreeTextOutline(empty, false, true).Lines().isEmpty());
}

} // namespace ctree_text_outline_test
} // namespace tw::ui
