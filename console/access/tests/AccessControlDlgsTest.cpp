/*
 * Drives the access control list dialog and its entry editor through their widgets and slots and
 * checks the text lines they give back. Expected lines are built with CAccessControlEntry, so the
 * tests don't spell out the line format. Lines enter a dialog through its constructor, as a list
 * or in a combo box, and leave through GetLines or GetEntryText. Where New or Mod is used, a
 * lambda stands in for the entry editor, so no nested dialog opens, and RecordedBoxes answers the
 * message box.
 */
#include "console/access/AccessControlEntry.h"
#include "console/access/ui/AccessComboLines.h"
#include "console/access/ui/CAccessControlEditorDlg.h"
#include "console/access/ui/CAccessControlListDlg.h"

#include "console/core/tests/RecordedBoxes.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/tests/AccessibleAudit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>

#include <gtest/gtest.h>

namespace tw::access {
namespace access_control_dlgs_test {

using tw::BoxAnswer;

const QString kAnn
    = CAccessControlEntry(CAccessControlEntry::kUser, QStringLiteral("ann"), QStringLiteral("Execute")).GetText();
const QString kFull
    = CAccessControlEntry(CAccessControlEntry::kUser, QStringLiteral("bob"), QStringLiteral("Full")).GetText();
const QString kToken
    = CAccessControlEntry(CAccessControlEntry::kToken, QStringLiteral("Ops"), QStringLiteral("None")).GetText();

// Finds a button by object name, which is the control id in decimal. An id without a button gives
// null, and the callers dereference the result at once, so pass only ids the dialog has.
QAbstractButton* Button(QWidget& dialog, int id)
{
    return dialog.findChild<QAbstractButton*>(QString::number(id));
}

TEST(AccessComboLinesTest, AnEmptyListShowsFullAndStoresNoLine)
{
    QComboBox combo;
    FillComboFromArray(&combo, {});
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Full"));
    // The list starts with an old line to prove that GetComboStrings replaces what it is given
    // rather than appending to it.
    QStringList lines = { QStringLiteral("old") };
    GetComboStrings(&combo, lines);
    EXPECT_TRUE(lines.isEmpty());
    // The second fill must also remove the "Full" item of the first, or the combo would hold three
    // items.
    FillComboFromArray(&combo, { kAnn, kToken });
    GetComboStrings(&combo, lines);
    EXPECT_EQ(lines, QStringList({ kAnn, kToken }));
}

TEST(CAccessControlEditorDlgTest, ANewEntryIsAUserLineWithEditAndExecute)
{
    CAccessControlEditorDlg dialog(nullptr, QString(), { QStringLiteral("ann") }, {});
    dialog.show();
    // Reads whichever user the editor preselected, so the check does not depend on how the first
    // item is chosen.
    const QString user = dialog.findChild<QComboBox*>(QStringLiteral("1445"))->currentText();
    EXPECT_EQ(dialog.GetEntryText(),
        CAccessControlEntry(CAccessControlEntry::kUser, user, CAccessControlEntry::kEditExecute).GetText());
    // Without tokens the token list cannot be used; the Token choice then
    // names nobody.
    EXPECT_FALSE(dialog.findChild<QComboBox*>(QStringLiteral("1446"))->isEnabled());
    Button(dialog, CAccessControlEditorDlg::IDC_TOKEN_KIND)->click();
    Button(dialog, CAccessControlEditorDlg::IDC_NONE)->click();
    EXPECT_EQ(dialog.GetEntryText(),
        CAccessControlEntry(CAccessControlEntry::kToken, QString(), CAccessControlEntry::kNone).GetText());
}

// The entry's label was no buddy and the two lists stand beside radio
// buttons, which cannot be buddies: a screen reader named none of them.
TEST(CAccessControlEditorDlgTest, AScreenReaderNamesTheEntryAndBothLists)
{
    CAccessControlEditorDlg dialog(nullptr, QString(), { QStringLiteral("ann") }, { QStringLiteral("Operators") });
    dialog.show();
    EXPECT_EQ(ui::test::AccessibleFaults(dialog), "");
    QAccessibleInterface* entry
        = QAccessible::queryAccessibleInterface(dialog.findChild<QWidget*>(QStringLiteral("1167")));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(QAccessible::Name), QStringLiteral("Entry:"));
    // On this platform a combo box reports its current item as its name;
    // the name it is given is what other platforms' readers say.
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("1445"))->accessibleName(), QStringLiteral("User:"));
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("1446"))->accessibleName(), QStringLiteral("Token:"));
}

TEST(CAccessControlEditorDlgTest, AnExistingLineSetsTheControls)
{
    // Both tokens start with "Ops", but the line names the shorter one. GetEntryText must then
    // rebuild the line from the controls unchanged.
    CAccessControlEditorDlg dialog(
        nullptr, kToken, { QStringLiteral("ann") }, { QStringLiteral("Ops"), QStringLiteral("Ops :: Key") });
    dialog.show();
    EXPECT_TRUE(Button(dialog, CAccessControlEditorDlg::IDC_TOKEN_KIND)->isChecked());
    EXPECT_TRUE(Button(dialog, CAccessControlEditorDlg::IDC_NONE)->isChecked());
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("1446"))->currentText(), QStringLiteral("Ops"));
    EXPECT_EQ(dialog.GetEntryText(), kToken);
}

// Each test gets a fresh box recorder. As a fixture member it outlives the dialogs, which are
// locals of the test bodies and are handed the recorder when built.
class CAccessControlListDlgTest : public ::testing::Test {
protected:
    tw::test::RecordedBoxes m_boxes;
};

TEST_F(CAccessControlListDlgTest, LevelTextsComeBackAsWrittenAndRowsMove)
{
    CAccessControlListDlg dialog(nullptr, { kAnn, kFull, kToken }, m_boxes, {});
    dialog.show();
    ui::CColorListCtrl& list = *dialog.List();
    EXPECT_EQ(list.GetItemsToArray(1),
        QStringList({ QStringLiteral("Execute"), QStringLiteral("Full"), QStringLiteral("None") }));
    EXPECT_EQ(list.GetItemImage(2), CAccessControlListDlg::kTokenImage);
    // Row 2 is the last of three, so there is nowhere further down to go.
    list.SelectItem(2, true);
    EXPECT_FALSE(Button(dialog, CAccessControlListDlg::IDC_DOWN)->isEnabled());
    // Moves Ops from row 2 to row 1, which turns ann, bob, Ops into ann, Ops, bob.
    dialog.OnUp();
    dialog.accept();
    EXPECT_EQ(dialog.GetLines(), QStringList({ kAnn, kToken, kFull }));
}

TEST_F(CAccessControlListDlgTest, NewModAndDelete)
{
    QComboBox combo;
    FillComboFromArray(&combo, {});
    CAccessControlListDlg dialog(nullptr, &combo, m_boxes, {});
    dialog.SetLineEditor(
        [](QWidget*, const QString& line) -> std::optional<QString> { return line.isEmpty() ? kAnn : kToken; });
    dialog.show();
    EXPECT_EQ(dialog.List()->model()->rowCount(), 0);
    EXPECT_FALSE(Button(dialog, CAccessControlListDlg::IDC_MOD)->isEnabled());
    // Adding ann twice gives two equal rows; duplicates are not refused. Mod then turns row 0 into
    // Ops, and deleting row 1 leaves Ops alone.
    dialog.OnNew();
    dialog.OnNew();
    dialog.List()->SelectItem(0, true);
    dialog.OnMod();
    // The answer has to be waiting before OnDel runs, because the question is asked inside that
    // call.
    m_boxes.Answer({ BoxAnswer::Yes });
    // Drops the selection left from Mod, so that row 1 is the one entry to be deleted.
    dialog.List()->DeselectAll();
    dialog.List()->SelectItem(1, true);
    dialog.OnDel();
    EXPECT_EQ(m_boxes.boxes(), QStringList({ QStringLiteral("question:Delete|Really deleted the selected entry ?") }));
    dialog.accept();
    EXPECT_EQ(dialog.GetLines(), QStringList({ kToken }));
    // Accepting also writes the lines back into the combo box the dialog was built from, in place
    // of the "Full" shown for the empty list.
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), kToken);
}

// Mod on a list sorted by a heading click edits the row it was pressed on:
// the edited entry keeps its kind and no other entry takes another's.
TEST_F(CAccessControlListDlgTest, ModOnASortedListEditsTheSelectedEntry)
{
    const auto line = [](int kind, const char* name, const char* level) {
        return CAccessControlEntry(kind, QString::fromLatin1(name), QString::fromLatin1(level)).GetText();
    };
    const QString cat = line(CAccessControlEntry::kUser, "cat", "Execute");
    const QString ann = line(CAccessControlEntry::kUser, "ann", "Full");
    const QString bob = line(CAccessControlEntry::kToken, "bob", "None");
    const QString dev = line(CAccessControlEntry::kToken, "dev", "Edit + Execute");
    // Sorting by name moves ann from entry 1 to row 0. Code that used the shown row as an index
    // into the original order would edit cat instead.
    CAccessControlListDlg dialog(nullptr, { cat, ann, bob }, m_boxes, {});
    QString edited;
    dialog.SetLineEditor([&edited, &dev](QWidget*, const QString& shown) -> std::optional<QString> {
        edited = shown;
        return dev;
    });
    dialog.show();
    ui::CColorListCtrl& list = *dialog.List();
    list.OnColumnClick(0);
    ASSERT_EQ(
        list.GetItemsToArray(0), QStringList({ QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("cat") }));
    list.SelectItem(0, true);
    ASSERT_TRUE(Button(dialog, CAccessControlListDlg::IDC_MOD)->isEnabled());
    Button(dialog, CAccessControlListDlg::IDC_MOD)->click();
    EXPECT_EQ(edited, ann);
    EXPECT_EQ(list.GetSelectedText(0), QStringLiteral("dev"));

    // New on the sorted list: the new entry keeps its own kind too.
    const QString abe = line(CAccessControlEntry::kToken, "abe", "Execute");
    dialog.SetLineEditor([&abe](QWidget*, const QString&) -> std::optional<QString> { return abe; });
    Button(dialog, CAccessControlListDlg::IDC_NEW)->click();
    dialog.accept();
    // The rows were ann, bob, cat; ann became dev and abe was added. The stored order is the
    // sorted one, and comparing whole lines also checks each entry's kind and level.
    EXPECT_EQ(dialog.GetLines(), QStringList({ abe, bob, cat, dev }));
}

// Up and Down on a list sorted by a heading click move the rows as they are
// shown: that order becomes the list's own, the one its lines are stored
// and evaluated in. Their states follow the selected row to where the sort
// put it.
TEST_F(CAccessControlListDlgTest, UpAndDownOnASortedListMoveTheShownRows)
{
    const auto user = [](const char* name) {
        return CAccessControlEntry(CAccessControlEntry::kUser, QString::fromLatin1(name), QStringLiteral("Execute"))
            .GetText();
    };
    CAccessControlListDlg dialog(nullptr, { user("cat"), user("ann"), user("bob") }, m_boxes, {});
    dialog.show();
    ui::CColorListCtrl& list = *dialog.List();
    QAbstractButton* up = Button(dialog, CAccessControlListDlg::IDC_UP);
    QAbstractButton* down = Button(dialog, CAccessControlListDlg::IDC_DOWN);
    // Row 1 is ann in the order cat, ann, bob, so Up starts out enabled. The sort then carries the
    // selected ann to row 0 without a new selection, and the buttons must still be updated.
    list.SelectItem(1, true);
    ASSERT_TRUE(up->isEnabled());
    list.OnColumnClick(0);
    ASSERT_EQ(
        list.GetItemsToArray(0), QStringList({ QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("cat") }));
    EXPECT_FALSE(up->isEnabled()) << "ann stands first now";
    EXPECT_TRUE(down->isEnabled());

    list.DeselectAll();
    list.SelectItem(2, true);
    ASSERT_TRUE(up->isEnabled());
    // Swaps cat with bob. The result ann, cat, bob is no longer alphabetical, so the sort must not
    // be applied again after the move.
    up->click();
    EXPECT_EQ(
        list.GetItemsToArray(0), QStringList({ QStringLiteral("ann"), QStringLiteral("cat"), QStringLiteral("bob") }));
    EXPECT_EQ(list.GetSelectedText(0), QStringLiteral("cat"));
    EXPECT_TRUE(up->isEnabled() && down->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.GetLines(), QStringList({ user("ann"), user("cat"), user("bob") }));
}

} // namespace access_control_dlgs_test
} // namespace tw::access
