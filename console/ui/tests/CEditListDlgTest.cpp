/*
 * Opens the list editor with given lines, changes them through its model and toolbar, and compares
 * the strings it hands back. Edits live in the model until the dialog is accepted; accepting
 * cleans them up into the result, and rejecting leaves the result as it was given. The toolbar
 * works on the list's current row, so tests set that row before they trigger an action.
 */
#include "console/ui/CEditListDlg.h"
#include "console/ui/CBitmapTipButton.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/core/EntriesModel.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QListView>
#include <QToolBar>

namespace cedit_list_dlg_test {

using namespace tw::ui;
using namespace tw::ui::test;

class CEditListDlgTest : public DialogTest {
protected:
    // An empty rectangle stands for no wanted position. The caller owns the dialog, although it
    // also has the main window as its parent.
    std::unique_ptr<CEditListDlg> Open(const QRect& position, const QStringList& strings)
    {
        auto dialog = std::make_unique<CEditListDlg>(&mainWindow, &store, QStringLiteral("Values"), position, strings);
        dialog->show();
        return dialog;
    }
    // Looks an action up by its visible text and gives null when there is none, so the names in
    // the tests must match the toolbar exactly.
    static QAction* ToolAction(const CEditListDlg& dialog, const QString& text)
    {
        for (QAction* action : dialog.findChild<QToolBar*>()->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
};

TEST_F(CEditListDlgTest, OkHandsBackTrimmedNonEmptyLines)
{
    auto dialog = Open({}, { QStringLiteral("  first "), QStringLiteral("   "), QStringLiteral("a  b"), QString() });
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Values"));
    EXPECT_EQ(dialog->List()->font().family(), CFontHelper::CreateCourierFont10().family());
    ASSERT_NE(dialog->findChild<QWidget*>(QStringLiteral("1000")), nullptr);
    EXPECT_FALSE(dialog->findChild<CBitmapTipButton*>(QStringLiteral("1"))->Bitmap().isNull());
    auto* model = static_cast<EntriesModel*>(dialog->List()->model());
    // Blank lines are still in the list at this point; they are dropped on OK.
    EXPECT_EQ(model->Count(), 4);
    // An edit in place, and a new line.
    EXPECT_TRUE(model->setData(model->index(1), QStringLiteral(" second")));
    // With the last row current, the new line lands at index 4, after the empty one.
    dialog->List()->setCurrentIndex(model->index(3));
    ToolAction(*dialog, QStringLiteral("New"))->trigger();
    EXPECT_EQ(model->Count(), 5);
    model->setData(model->index(4), QStringLiteral("last"));
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The blank line survives because it was edited to " second". Outer spaces go, the two inside
    // "a  b" stay, and the empty line is left out.
    EXPECT_EQ(dialog->Strings(),
        QStringList(
            { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("a  b"), QStringLiteral("last") }));
}

TEST_F(CEditListDlgTest, CancelLeavesTheStringsAsGiven)
{
    const QStringList given { QStringLiteral(" x "), QString() };
    auto dialog = Open({}, given);
    auto* model = static_cast<EntriesModel*>(dialog->List()->model());
    model->setData(model->index(0), QStringLiteral("changed"));
    dialog->reject();
    // Neither the edit nor any trimming reaches the result: the spaces around "x" and the empty
    // line are still there.
    EXPECT_EQ(dialog->Strings(), given);
}

TEST_F(CEditListDlgTest, ToolbarDeletesAndMovesLines)
{
    auto dialog = Open({}, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    auto* model = static_cast<EntriesModel*>(dialog->List()->model());
    QAction* up = ToolAction(*dialog, QStringLiteral("Up"));
    QAction* down = ToolAction(*dialog, QStringLiteral("Down"));
    QAction* remove = ToolAction(*dialog, QStringLiteral("Delete"));
    // With no current row there is nothing to delete. On the first row Up stays off as well.
    EXPECT_FALSE(remove->isEnabled());
    dialog->List()->setCurrentIndex(model->index(0));
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
    down->trigger();
    EXPECT_EQ(model->Entries(), QStringList({ QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c") }));
    // The selection moved down with "a", so Delete removes that line and not the one now at the
    // top.
    remove->trigger();
    EXPECT_EQ(model->Entries(), QStringList({ QStringLiteral("b"), QStringLiteral("c") }));
    // Row 1 stays current and now holds "c". It is the last line, which turns Down off.
    EXPECT_EQ(dialog->List()->currentIndex().row(), 1);
    EXPECT_FALSE(down->isEnabled());
}

TEST_F(CEditListDlgTest, PositionOffsetOnlyWhenLeftAndTopAreSet)
{
    auto placed = Open(QRect(QPoint(200, 150), QSize(10, 10)), {});
    // The dialog is placed 10 pixels right of and below the given corner: 200 + 10 and 150 + 10.
    EXPECT_EQ(placed->pos(), QPoint(210, 160));
    // A left edge of 0 counts as not set, so the offset is not applied even though the top is
    // given.
    auto atEdge = Open(QRect(QPoint(0, 150), QSize(10, 10)), {});
    EXPECT_NE(atEdge->pos(), QPoint(10, 160));
}

} // namespace cedit_list_dlg_test
