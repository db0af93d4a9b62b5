// The derived grid offscreen on a real view: Tab moves and their wrap, Enter,
// double-clicks, the row commands as undo steps, the notifications to a
// recording owner, banding, Best Fit and the input-field list.

#include "console/ui/ColorRef.h"
#include "console/ui/grid/tests/GridFixture.h"

#include "console/ui/grid/CColumnDefnGridWnd.h"
#include "console/ui/grid/CRowFieldDlg.h"
#include "console/ui/grid/GridWidgetFactory.h"
#include "console/ui/grid/InputFieldRows.h"
#include "console/ui/grid/core/GridArithmetic.h"

#include "console/ui/CAddRowsDlg.h"
#include "console/ui/CBasePropertyPage.h"

#include "platform/syscolors/SysColors.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace tw::grid::test {
namespace derived_grid_test {

// In these tests calls on the grid take row before column, while CurrentCell() returns a QPoint
// with the column as x. Calls inherited from Qt, such as columnWidth(), count from 0 instead, and
// CellIndex() translates from the grid's own numbering.
class DerivedGridTest : public ::testing::Test, public GridFixture { };

TEST_F(DerivedGridTest, SerialsCountFromTwoPerConsole)
{
    // Both grids draw from the same counter, so the expected numbers depend on the order in which
    // they are made.
    auto first = MakeGrid(1, 1);
    auto second = MakeGrid(1, 1);
    EXPECT_EQ(first->GetSerial(), 2);
    EXPECT_EQ(second->GetSerial(), 3);
}

TEST_F(DerivedGridTest, TabAndShiftTabWrapAtTheEnds)
{
    auto grid = MakeGrid(2, 2);
    grid->setFocus();
    // Starting in the last cell makes the first Tab wrap at once. The next two show that the order
    // runs along a row before it goes down.
    grid->SetCurrentCell(2, 2);
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    EXPECT_EQ(grid->CurrentCell(), QPoint(1, 1));
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    EXPECT_EQ(grid->CurrentCell(), QPoint(2, 1));
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    EXPECT_EQ(grid->CurrentCell(), QPoint(1, 2));
    grid->SetCurrentCell(1, 1);
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, so sending Key_Tab with the Shift
    // modifier would not be the same event.
    QTest::keyClick(grid.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->CurrentCell(), QPoint(2, 2));
    // The direct call wraps just as the Tab key does.
    grid->MoveToNextCell();
    EXPECT_EQ(grid->CurrentCell(), QPoint(1, 1));
}

TEST_F(DerivedGridTest, ACommittedEditKeepsItsTextAndItsCell)
{
    auto grid = MakeGrid(2, 2);
    grid->setFocus();
    grid->SetCurrentCell(2, 1);
    // Without an open editor a commit must do nothing, and above all not move on to another cell.
    grid->CommitCurrentEdit();
    EXPECT_EQ(grid->CurrentCell(), QPoint(1, 2)) << "nothing is being edited";
    grid->edit(grid->Model().CellIndex(2, 1));
    // indexWidget() returns the open editor of a cell, and null once the edit is over. The test
    // uses it both to reach the line edit and to prove that the commit closed it.
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->Model().CellIndex(2, 1)));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("typed"));
    grid->CommitCurrentEdit();
    Settle();
    EXPECT_EQ(grid->GetValue(2, 1), QStringLiteral("typed"));
    EXPECT_EQ(grid->CurrentCell(), QPoint(1, 2));
    EXPECT_EQ(grid->indexWidget(grid->Model().CellIndex(2, 1)), nullptr) << "the edit has ended";
}

TEST_F(DerivedGridTest, EnterStoresTheEditAndPostsCommand173)
{
    auto grid = MakeGrid(2, 2);
    grid->setFocus();
    grid->SetCurrentCell(1, 2);
    grid->edit(grid->Model().CellIndex(1, 2));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->Model().CellIndex(1, 2)));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("42 apples"));
    // Typing sends notifications too. They are let through first and then cleared, so that the
    // list below holds only what Enter causes.
    Settle();
    notify.received.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(grid->GetValue(1, 2), QStringLiteral("42 apples"));
    // The stored edit is announced before the command. The cell is packed as row * 65536 + column,
    // so row 1, column 2 reads 65538.
    EXPECT_EQ(notify.received,
        (QStringList { QStringLiteral("GridEndEditing 7 %1").arg(PackRowColumn(1, 2)), QStringLiteral("173") }));
}

TEST_F(DerivedGridTest, TypingSendsGridFieldWithTheEditedText)
{
    auto grid = MakeGrid(1, 1);
    grid->SetCurrentCell(1, 1);
    grid->edit(grid->Model().CellIndex(1, 1));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->Model().CellIndex(1, 1)));
    ASSERT_NE(editor, nullptr);
    notify.received.clear();
    // Each key is settled on its own, so the list shows one notification per state of the text.
    // The first number is the value of the text so far, 1 and then 12, followed by the row and the
    // column.
    QTest::keyClick(editor, Qt::Key_1);
    Settle();
    QTest::keyClick(editor, Qt::Key_2);
    Settle();
    EXPECT_EQ(notify.received,
        (QStringList { QStringLiteral("GridField 1 1 1 7 [1]"), QStringLiteral("GridField 12 1 1 7 [12]") }));
}

TEST_F(DerivedGridTest, NotificationsReachTheOwnerInOrder)
{
    auto grid = MakeGrid(3, 2);
    // Messages left over from building the grid must be gone before the owner's list is cleared,
    // or they would show up among the expected names.
    Settle();
    owner.received.clear();
    grid->SetCurrentCell(2, 1);
    grid->SetValue(2, 1, QStringLiteral("5"));
    grid->CellButtonClicked(2, 1);
    // This check stands before Settle() on purpose: the button notification may not wait for the
    // event loop, unlike the script request that follows.
    EXPECT_EQ(notify.received.last(), QStringLiteral("GridButton 5 2 1 7 []")) << "sent at once";
    grid->PostRunScript(3, 2);
    Settle();
    // Moving the current cell accounts for the first two names and the button for the third;
    // setting the value adds none. Order matters, as the lists are compared whole.
    EXPECT_EQ(owner.Names(),
        (QStringList { QStringLiteral("DspSelection"), QStringLiteral("MoveCell"), QStringLiteral("PushButton") }));
    // The cell is packed, here 2 * 65536 + 1 = 131073, and the serial tells the owner which grid
    // is speaking.
    EXPECT_EQ(
        owner.received.last(), QStringLiteral("PushButton %1 %2").arg(PackRowColumn(2, 1)).arg(grid->GetSerial()));
    EXPECT_EQ(notify.received.last(), QStringLiteral("RunScript 0 %1").arg(PackRowColumn(3, 2)));
}

TEST_F(DerivedGridTest, DoubleClickOpensTheRowDialogOnlyOnDataRowsWithTheFlag)
{
    auto grid = MakeGrid(2, 1);
    // The list holds one entry per data row, entry 0 belonging to row 1. Two entries cover both
    // rows, so at first the flag alone decides whether the dialog opens.
    grid->SetInputFields(std::vector<scripts::CInputField>(2));
    Settle();
    // visualRect() is in viewport coordinates, so the clicks have to be sent to the viewport and
    // not to the grid itself.
    const QPoint cell = grid->visualRect(grid->Model().CellIndex(2, 1)).center();
    int opened = 0;

    owner.received.clear();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    Settle();
    EXPECT_TRUE(owner.Names().contains(QStringLiteral("DoubleClick")));
    EXPECT_EQ(opened, 0) << "flag off";

    grid->EnableRowDialog(true);
    QTest::mouseDClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
        grid->horizontalHeader()->viewport()->rect().center());
    Settle();
    EXPECT_EQ(opened, 0) << "header row";

    // The handler must be in place before the click and must end the dialog itself, since a modal
    // dialog holds up its caller until it closes.
    OnNextModal<CRowFieldDlg>([&opened](CRowFieldDlg& dialog) {
        ++opened;
        EXPECT_EQ(dialog.CurrentRow(), 2U);
        dialog.reject();
    });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    Settle();
    EXPECT_EQ(opened, 1);

    // The list now ends at row 1 while the grid still has two rows. Row 2 has nothing to edit, so
    // the flag is no longer enough.
    grid->SetInputFields(std::vector<scripts::CInputField>(1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    Settle();
    EXPECT_EQ(opened, 1) << "a row without an entry never opens the dialog";
}

TEST_F(DerivedGridTest, RowDialogOkRewritesTheRowsThroughTheInputFieldGrid)
{
    // Stands in for the real loader: it counts the calls and hands the fields straight back to the
    // grid, which shows that OK goes through this interface and not directly to the list. It is
    // declared ahead of the grid and so outlives it.
    struct Rows final : InputFieldRows {
        void LoadDefinitions(CDerivedGridWnd& grid, const std::vector<scripts::CInputField>& fields) override
        {
            ++calls;
            grid.SetInputFields(fields);
        }
        int calls = 0;
    } rows;
    services.inputFieldRows = &rows;
    auto grid = MakeGrid(1, 1);
    grid->EnableRowDialog(true);
    grid->SetInputFields(std::vector<scripts::CInputField>(1));
    OnNextModal<CRowFieldDlg>([](CRowFieldDlg& dialog) {
        // The dialogs' controls are found by object name, which is the control's number written as
        // text.
        dialog.findChild<QLineEdit*>(QStringLiteral("1133"))->setText(QStringLiteral("Name"));
        dialog.accept();
    });
    Settle();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->Model().CellIndex(1, 1)).center());
    Settle();
    EXPECT_EQ(rows.calls, 1);
    EXPECT_EQ(grid->InputFields()->at(0).GetTitle(), QStringLiteral("Name"));
}

TEST_F(DerivedGridTest, AddRowsAtTopOrBottomIsOneUndoStep)
{
    auto grid = MakeGrid(2, 1);
    grid->SetValue(1, 1, QStringLiteral("first"));
    // The value set above leaves no undo step: the count is 1 after the first AddRows(). CanUndo()
    // and CanRedo() depend on this switch as well as on the stack.
    grid->EnableEditCommands(true);
    OnNextModal<ui::CAddRowsDlg>([](ui::CAddRowsDlg& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("1040"))->setText(QStringLiteral("3"));
        // This button puts the new rows at the bottom, so "first" stays in row 1.
        dialog.findChild<QRadioButton*>(QStringLiteral("1046"))->setChecked(true);
        dialog.accept();
    });
    grid->AddRows();
    EXPECT_EQ(grid->GetRowCount(), 5);
    EXPECT_EQ(grid->GetValue(1, 1), QStringLiteral("first"));
    EXPECT_EQ(grid->Model().UndoStack().count(), 1);
    EXPECT_EQ(grid->Model().UndoStack().undoText(), QStringLiteral("Resize"));

    // The position is left as the dialog offers it, which is the top: 99 new rows push "first"
    // from row 1 to row 100, and 5 + 99 makes 104.
    OnNextModal<ui::CAddRowsDlg>([](ui::CAddRowsDlg& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("1040"))->setText(QStringLiteral("99"));
        dialog.accept();
    });
    grid->AddRows();
    EXPECT_EQ(grid->GetRowCount(), 104);
    EXPECT_EQ(grid->GetValue(100, 1), QStringLiteral("first"));
    ASSERT_TRUE(grid->CanUndo());
    // Each AddRows() is one step whatever its number of rows, so two undos lead from 104 back to
    // 2.
    grid->Undo();
    grid->Undo();
    EXPECT_EQ(grid->GetRowCount(), 2);
    EXPECT_TRUE(grid->CanRedo());
    // The undone steps can still be redone as far as the stack goes; switching the commands off is
    // what makes CanRedo() answer false.
    grid->EnableEditCommands(false);
    EXPECT_FALSE(grid->CanRedo()) << "edit commands off";
}

TEST_F(DerivedGridTest, DeleteAsksAndRemovesWholeRowsAsOneStep)
{
    auto grid = MakeGrid(4, 2);
    for (int row = 1; row <= 4; ++row)
        grid->SetValue(row, 1, QString::number(row));
    grid->EnableEditCommands(true);

    // A current cell is not a whole selected row. The question is asked all the same, and the
    // result reports the answer Yes, not that anything was removed.
    grid->SetCurrentCell(2, 1);
    boxes.Answer({ BoxAnswer::Yes });
    EXPECT_TRUE(grid->DeleteSelectedRows()) << "Yes with no whole row";
    EXPECT_EQ(grid->GetRowCount(), 4);
    EXPECT_EQ(boxes.boxes().last(), QStringLiteral("question:Delete|Really delete the selected entries ?"));

    // selectRow() counts from 0, so this selects the grid's row 2, while CellIndex(4, 1) means its
    // row 4. Removing the two leaves the values 1 and 3.
    grid->selectRow(1);
    grid->selectionModel()->select(
        grid->Model().CellIndex(4, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid->GetSelectedRowCount(), 2U);
    boxes.Answer({ BoxAnswer::No });
    EXPECT_FALSE(grid->DeleteSelectedRows());
    EXPECT_EQ(grid->GetRowCount(), 4);
    boxes.Answer({ BoxAnswer::Yes });
    EXPECT_TRUE(grid->DeleteSelectedRows());
    EXPECT_EQ(grid->GetRowCount(), 2);
    EXPECT_EQ(grid->GetValue(1, 1), QStringLiteral("1"));
    EXPECT_EQ(grid->GetValue(2, 1), QStringLiteral("3"));
    EXPECT_EQ(grid->Model().UndoStack().undoText(), QStringLiteral("DelRows"));
    // The removed rows were not adjacent, yet a single undo must bring both back to their old
    // places.
    grid->Undo();
    EXPECT_EQ(grid->GetRowCount(), 4);
    EXPECT_EQ(grid->GetValue(4, 1), QStringLiteral("4"));
}

TEST_F(DerivedGridTest, BandingShadesTheModelsBackgrounds)
{
    auto grid = MakeGrid(9, 1);
    const struct {
        // A value of 0 shades nothing here; it is not raised to 1 as GridAppearance::Clamped()
        // would do.
        unsigned rowsPerBand;
        QList<int> shaded;
    } cases[] = { { 0, {} }, { 2, { 3, 4, 7, 8 } }, { 3, { 4, 5, 6 } } };
    for (const auto& c : cases) {
        GridAppearance appearance;
        appearance.custom = true;
        appearance.bands = true;
        appearance.background = 0x000000;
        appearance.rowsPerBand = c.rowsPerBand;
        grid->ApplyAppearance(appearance);
        // The model reports the mixed colour, not the chosen background, so the expected colour
        // has to be worked out with the window colour of the running system.
        const QColor band = ui::FromColorRef(BandColour(0x000000, SysColorRef(tw::syscolors::Window)));
        QList<int> shaded;
        for (int row = 1; row <= 9; ++row)
            if (grid->Model().CellIndex(row, 1).data(Qt::BackgroundRole).value<QColor>() == band)
                shaded << row;
        EXPECT_EQ(shaded, c.shaded) << c.rowsPerBand;
    }
}

TEST_F(DerivedGridTest, BestFitFillsTheClientWidthAndFitOnlyWhenTooWide)
{
    auto grid = MakeGrid(3, 3);
    for (int column = 1; column <= 3; ++column)
        grid->SetValue(1, column, QStringLiteral("x"));
    grid->ResizeAllRows(true);
    // The row header belongs to the client width: the header and the three columns together must
    // fill it exactly, with no pixel lost to rounding.
    int total = grid->RowHeaderWidth();
    for (int column = 0; column < 3; ++column)
        total += grid->columnWidth(column);
    EXPECT_EQ(total, grid->AvailableWidth());
    EXPECT_EQ(grid->Model().UndoStack().count(), 1) << "one Resize step, nested";

    // 400 wide letters make column 2 wider than the client, so no spare width is left to share
    // out.
    grid->SetValue(2, 2, QString(400, QLatin1Char('W')));
    grid->ResizeAllRows(true);
    grid->ResizeRows(true);
    // Qt's column 1 is the grid's column 2, the one with the long text. Its fitted width is the
    // reference for the check after the next call.
    const int fitted = grid->columnWidth(1);
    grid->ResizeAllRows(true);
    EXPECT_EQ(grid->columnWidth(1), fitted) << "content wider than the client: fit only";
}

TEST_F(DerivedGridTest, InputFieldListOperations)
{
    auto grid = MakeGrid(1, 1);
    grid->InsertInputFields(0, 2);
    EXPECT_FALSE(grid->HasInputFields()) << "no list yet";
    // An empty list is not the same as no list: only from here on do insertions take effect.
    grid->SetInputFields({});
    EXPECT_TRUE(grid->HasInputFields());
    grid->InsertInputFields(0, 2);
    EXPECT_EQ(grid->GetFieldCount(), 2U);
    grid->SetFieldCode(1, QStringLiteral("AB"));
    // List indexes count from 0. One field goes in before index 1, so "AB" moves from 1 to 2 and
    // the count becomes 3.
    grid->InsertFields(1, 1);
    EXPECT_EQ(grid->InputFields()->at(2).GetCode(), QStringLiteral("AB"));
    // The argument refers to the grid's own list, so clearing that list before copying from it
    // would lose all the fields.
    grid->SetInputFields(*grid->InputFields());
    EXPECT_EQ(grid->GetFieldCount(), 3U) << "its own array changes nothing";
    grid->SwapFields(0, 2);
    EXPECT_EQ(grid->InputFields()->at(0).GetCode(), QStringLiteral("AB"));
    grid->SwapInputFields(0, 9);
    grid->RemoveInputField(9);
    grid->CopyInputField(9, 0);
    EXPECT_EQ(grid->GetFieldCount(), 3U) << "indexes out of range are refused";
    // The source comes first: field 0, which holds "AB" since the swap, is copied over field 1
    // without adding an entry.
    grid->CopyInputField(0, 1);
    EXPECT_EQ(grid->GetFields().at(1).GetCode(), QStringLiteral("AB"));
    grid->RemoveField(0);
    EXPECT_EQ(grid->GetFieldCount(), 2U);
}

TEST_F(DerivedGridTest, LegacyFontIsReplacedOnlyWhenItsSuccessorIsInstalled)
{
    auto grid = MakeGrid(1, 2);
    GridStyle legacy;
    legacy.font = LOGFONT {};
    // The unusual capitals are deliberate: the old face name must be recognised whatever its case.
    legacy.font->SetFaceName(QStringLiteral("MS Sans SERIF"));
    grid->SetStyle(1, 1, legacy);
    // The function passed in answers whether a face is installed, so the outcome does not depend
    // on the fonts of the test machine.
    grid->ReplaceLegacyFont([](const QString&) { return false; });
    EXPECT_EQ(grid->Model().Core().Composed(1, 1).font->lfFaceName, QStringLiteral("MS Sans SERIF"));
    grid->ReplaceLegacyFont([](const QString& face) { return face == QStringLiteral("Microsoft Sans Serif"); });
    EXPECT_EQ(grid->Model().Core().Composed(1, 1).font->lfFaceName, QStringLiteral("Microsoft Sans Serif"));
    // A cell without a font of its own must not be given one by the replacement.
    EXPECT_FALSE(grid->Model().Core().Composed(1, 2).font.has_value());
}

TEST_F(DerivedGridTest, ColumnDefinitionGridMarksItsPageModified)
{
    ui::CBasePropertyPage page(238, QStringLiteral("Column Layout"));
    // The class is chosen by name, and an unknown name yields null rather than a plain grid.
    CDerivedGridWnd* grid = CreateGridWidget(QStringLiteral("CColumnDefnGrid"), services, &page);
    ASSERT_NE(qobject_cast<CColumnDefnGridWnd*>(grid), nullptr);
    EXPECT_EQ(CreateGridWidget(QStringLiteral("Other"), services, &page), nullptr);
    grid->SetRowCount(1);
    grid->SetColCount(1);
    grid->SetStyle(1, 1, [] {
        GridStyle check;
        check.control = kCheckBox3d;
        return check;
    }());
    page.resize(300, 200);
    grid->setGeometry(0, 0, 300, 200);
    page.show();
    // Setting counts, styles and sizes from code must not mark the page; only the user's click
    // below may do so.
    EXPECT_FALSE(page.IsModified());
    const QRect cell = grid->visualRect(grid->Model().CellIndex(1, 1));
    // The check box sits at the left of the cell, so the click goes 8 pixels in from that edge
    // instead of to the centre. Ticking it stores the text "1".
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    EXPECT_EQ(grid->GetValue(1, 1), QStringLiteral("1"));
    EXPECT_TRUE(page.IsModified());
}

TEST_F(DerivedGridTest, ModelPassesTheItemModelTester)
{
    auto grid = MakeGrid(3, 2);
    // The tester listens to the model's signals and checks its consistency at each change. In
    // Fatal mode a broken rule ends the run at once, so the calls below need no checks of their
    // own.
    QAbstractItemModelTester tester(&grid->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid->SetValue(1, 1, QStringLiteral("a"));
    grid->Model().InsertRows(2, 3);
    grid->Model().RemoveRows(1, 2);
    grid->SetColCount(4);
    grid->Model().UndoStack().clear();
    grid->EnableEditCommands(true);
    grid->ResizeRows(true);
    // 3 rows plus 3 inserted less 2 removed; the header row is not part of Qt's count.
    EXPECT_EQ(grid->Model().rowCount(), 4);
}

} // namespace derived_grid_test
} // namespace tw::grid::test
