/*
 * Covers the conversions between a folder text and its list rows, the building of paths in a tree,
 * and the folder dialog that joins the two. A folder text holds paths parted by semicolons, with
 * backslashes between the levels, and the rows carry the same paths with the root name in front.
 * The dialog fills its tree from the known folders and the current text, lets the tree write into
 * the selected row, and turns the rows back into a text when it is accepted.
 */
#include "console/selection/ui/CSelectFolderDlg.h"
#include "console/selection/FolderPaths.h"

#include "console/core/tests/RecordedBoxes.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/core/TreeItemModel.h"
#include "testing/LimitedChild.h"

#include <QAbstractButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace tw::selection {
namespace cselect_folder_dlg_test {

// Joining removes the root name from each row, drops duplicates, sorts by character code and puts
// semicolons between what is left.
TEST(FolderPathsTest, OkJoinsThePathsOfTheRows)
{
    struct Case {
        QStringList rows;
        const char* expected;
    };
    // The root row stands for an empty path, so the rows Tasks and Tasks\A become "" and "A",
    // which join to ";A". Sorting by code gives "A;a;b" because A is 65, a is 97 and b is 98;
    // names that differ only in case are both kept.
    const Case cases[] = {
        { { QStringLiteral("Tasks") }, "" },
        { { QStringLiteral("Tasks"), QStringLiteral("Tasks\\A") }, ";A" },
        { { QStringLiteral("Tasks\\A"), QStringLiteral("Tasks\\A") }, "A" },
        { { QStringLiteral("Tasks\\b"), QStringLiteral("Tasks\\A"), QStringLiteral("Tasks\\a") }, "A;a;b" },
        { { QStringLiteral("Tasks\\A\\B") }, "A\\B" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinFolderRows(c.rows), QLatin1StringView(c.expected)) << c.rows.join(u'|').toStdString();
    // An empty text still gives one row, the root, so the list never starts empty.
    EXPECT_EQ(FolderRows(QStringLiteral("Tasks"), QString()), QStringList({ QStringLiteral("Tasks") }));
    EXPECT_EQ(FolderRows(QStringLiteral("Tasks"), QStringLiteral("A;B\\C")),
        QStringList({ QStringLiteral("Tasks\\A"), QStringLiteral("Tasks\\B\\C") }));
    // Each text is split at its semicolons, while an empty text stays in the result as an entry of
    // its own.
    EXPECT_EQ(KnownFolders({ QStringLiteral("A;B"), QString() }),
        QStringList({ QStringLiteral("A"), QStringLiteral("B"), QString() }));
}

TEST(FolderPathsTest, AddPathMatchesNamesWithCase)
{
    ui::TreeItemModel tree;
    const QModelIndex root = tree.InsertItem(QStringLiteral("Tasks"), 0);
    const QModelIndex deep = AddPath(tree, root, { QStringLiteral("A"), QStringLiteral("B") }, 0);
    EXPECT_EQ(ItemPath(tree, deep), QStringLiteral("Tasks\\A\\B"));
    // With an invalid parent the search begins at the top level. Tasks and A already exist, so the
    // call finds them and adds nothing; the result is the parent of B.
    EXPECT_EQ(AddPath(tree, {}, { QStringLiteral("Tasks"), QStringLiteral("A") }, 0), deep.parent());
    // Lower-case a does not match A and becomes a second child, hence the two rows below.
    AddPath(tree, root, { QStringLiteral("a") }, 0);
    EXPECT_EQ(tree.rowCount(root), 2);
    EXPECT_FALSE(AddPath(tree, root, { QStringLiteral("A") }, 1).isValid());
}

TEST(FolderPathsTest, AFolderTextNestedDeepAddsItsPathWithinASmallStack)
{
    // A stack of 256 KiB spread over 100000 levels leaves less than 3 bytes for each, so AddPath,
    // ItemPath and the destruction of the tree inside the lambda must not recurse once per level.
    constexpr int kDepth = 100000;
    const auto adds = [] {
        ui::TreeItemModel tree;
        const QModelIndex root = tree.InsertItem(QStringLiteral("Tasks"), 0);
        const QStringList names(kDepth, QStringLiteral("F"));
        const QModelIndex deep = AddPath(tree, root, names, 0);
        // The second AddPath must find the whole path again and return the same index instead of
        // growing a second branch.
        return ItemPath(tree, deep) == QStringLiteral("Tasks\\") + names.join(QLatin1Char('\\'))
            && AddPath(tree, root, names, 0) == deep;
    };
    // Comparing with an optional that holds true makes an empty result fail as well as a false
    // one.
    EXPECT_EQ(testsupport::RunsWithStackLimit(256 * 1024, adds), std::optional<bool>(true));
}

// Opens the dialog with fixed known folders; a test varies only the current text and whether
// several rows are allowed.
class CSelectFolderDlgTest : public ::testing::Test {
protected:
    std::unique_ptr<CSelectFolderDlg> Open(const QString& current, bool multiple = true)
    {
        // The two known texts hold three paths: Servers, Old\Disks and servers. Below the root
        // that makes the items Old, Servers and servers.
        auto dialog = std::make_unique<CSelectFolderDlg>(nullptr, QStringLiteral("Tasks"),
            QStringList({ QStringLiteral("Servers;Old\\Disks"), QStringLiteral("servers") }), current, multiple,
            m_boxes, nullptr);
        dialog->show();
        return dialog;
    }
    static QAbstractButton* Button(QWidget& dialog, int id)
    {
        return dialog.findChild<QAbstractButton*>(QString::number(id));
    }

    // Handed to each dialog, so it must outlive them; the dialogs are locals of the test bodies
    // and are gone before the fixture is.
    tw::test::RecordedBoxes m_boxes;
};

TEST_F(CSelectFolderDlgTest, AnEmptyTextGivesTheRootRowAndAnEmptyResult)
{
    const auto dialog = Open(QString());
    EXPECT_EQ(dialog->List()->GetItemsToArray(0), QStringList({ QStringLiteral("Tasks") }));
    EXPECT_EQ(dialog->Tree()->currentIndex().data().toString(), QStringLiteral("Tasks"));
    // Known folders that differ in case are two items, sorted by code.
    const QModelIndex root = dialog->Tree()->model()->index(0, 0);
    // Old\Disks adds only Old at this level, as Disks lies one level deeper.
    ASSERT_EQ(dialog->Tree()->model()->rowCount(root), 3);
    EXPECT_EQ(dialog->Tree()->model()->index(0, 0, root).data().toString(), QStringLiteral("Old"));
    EXPECT_EQ(dialog->Tree()->model()->index(1, 0, root).data().toString(), QStringLiteral("Servers"));
    EXPECT_EQ(dialog->Tree()->model()->index(2, 0, root).data().toString(), QStringLiteral("servers"));
    // The only row cannot be removed, so there is a row for the tree to write into.
    EXPECT_FALSE(Button(*dialog, CSelectFolderDlg::IDC_REMOVE)->isEnabled());
    dialog->accept();
    EXPECT_EQ(dialog->GetFolders(), QString());
}

TEST_F(CSelectFolderDlgTest, RowsFollowTheTreeAndNewFolders)
{
    // This path is not among the known folders; the dialog adds it to the tree so that the current
    // value can be shown and selected.
    const auto dialog = Open(QStringLiteral("Unused\\Place"));
    EXPECT_EQ(dialog->Tree()->currentIndex().data().toString(), QStringLiteral("Place"));
    // The new row starts at the root and becomes the selected one, so the steps below change row 1
    // and leave row 0 alone.
    dialog->OnAdd();
    EXPECT_EQ(dialog->List()->GetItemsToArray(0),
        QStringList({ QStringLiteral("Tasks\\Unused\\Place"), QStringLiteral("Tasks") }));
    EXPECT_TRUE(Button(*dialog, CSelectFolderDlg::IDC_REMOVE)->isEnabled());
    // The selected row stands on the root, so the new folder is created there and its path
    // replaces the row's text.
    dialog->AddFolder(QStringLiteral("Fresh"));
    EXPECT_EQ(dialog->List()->GetItemsToArray(0).value(1), QStringLiteral("Tasks\\Fresh"));
    // Choosing an existing item writes its path into the selected row.
    const QModelIndex root = dialog->Tree()->model()->index(0, 0);
    // The root's children are now Fresh, Old, Servers, Unused and servers in code order, which
    // puts Servers at index 2.
    dialog->Tree()->setCurrentIndex(dialog->Tree()->model()->index(2, 0, root));
    EXPECT_EQ(dialog->List()->GetItemsToArray(0).value(1), QStringLiteral("Tasks\\Servers"));
    dialog->OnRemove();
    EXPECT_EQ(dialog->List()->GetItemsToArray(0).size(), 1);
    EXPECT_FALSE(Button(*dialog, CSelectFolderDlg::IDC_REMOVE)->isEnabled());
    dialog->accept();
    // Only rows count for the result: Fresh still exists in the tree, but no row names it any
    // more.
    EXPECT_EQ(dialog->GetFolders(), QStringLiteral("Unused\\Place"));
}

// With the multiple flag off the two buttons are hidden, not merely disabled, so the list keeps
// its single row.
TEST_F(CSelectFolderDlgTest, TemplatesHaveNoAddOrRemove)
{
    const auto dialog = Open(QStringLiteral("A"), false);
    EXPECT_FALSE(Button(*dialog, CSelectFolderDlg::IDC_ADD)->isVisible());
    EXPECT_FALSE(Button(*dialog, CSelectFolderDlg::IDC_REMOVE)->isVisible());
}

} // namespace cselect_folder_dlg_test
} // namespace tw::selection
