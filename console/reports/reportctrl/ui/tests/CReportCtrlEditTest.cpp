/*
 * Drives a real control with key presses and clicks and checks what in-place editing stores, drops
 * and reports. The fixture gives most tests a shown control with a focused cell, and its owner
 * object records notifications and supplies answers. The later tests run tables of cases that
 * insert or delete items and columns while an edit is open. A fresh fixture is built for each case
 * there, so no case sees the changes of another.
 */
#include "console/reports/reportctrl/ui/CReportCombo.h"
#include "console/reports/reportctrl/ui/CReportEdit.h"
#include "console/reports/reportctrl/ui/CReportTipWnd.h"
#include "console/reports/reportctrl/ui/tests/ReportCtrlFixture.h"

#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

namespace tw::reports {

using namespace Qt::StringLiterals;
namespace report_ctrl_edit_test {

using test::ReportCtrlFixture;

// A control with cell focus on item 0, column 0, whose text is "abc".
struct EditFixture : ReportCtrlFixture {
    EditFixture()
        : ReportCtrlFixture(RVS_CELLFOCUS)
    {
        // Item 1 has text in its first column only, and no item has text in the third; several
        // tests rely on these empty cells.
        AddRows({ { u"abc"_s, u"def"_s }, { u"ghi"_s } });
        Show();
        // Has to follow AddRows, as SetFocusedCell refuses a row beyond the item count.
        control.SetFocusedCell(0, 0);
    }
    CReportEdit* Editor() const { return qobject_cast<CReportEdit*>(control.Editor()); }
    // Opens an edit of the item's cell at a header position (its column, as
    // the columns are shown in order) by typing "x".
    void TypeInto(int item, int position = 0)
    {
        // Typing goes to the focused cell, so the focus must be moved before the key is sent.
        control.SetFocusedCell(item, position);
        QTest::keyClick(&control, Qt::Key_X);
    }
    // Types "x" into the cell, makes the change while the edit is open, then
    // presses Enter where the edit is still open.
    void ChangeWhileEditing(int item, int position, const std::function<bool()>& change)
    {
        TypeInto(item, position);
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_NE(Editor(), nullptr);
        ASSERT_TRUE(change());
        // The change may have ended the edit already, for instance by deleting its item, and then
        // there is no editor to send Enter to.
        if (Editor() != nullptr && control.IsEditing())
            QTest::keyClick(Editor(), Qt::Key_Return);
    }
    // The item's text of every column, in column order.
    QStringList ItemTexts(int item) const
    {
        QStringList texts;
        for (int column = 0; column < control.Items().GetColumnCount(); ++column)
            texts << control.GetItemText(item, column);
        return texts;
    }
    // The first column's text of every item, in item order.
    QStringList Texts() const
    {
        QStringList texts;
        for (int item = 0; item < control.GetItemCount(); ++item)
            texts << control.GetItemText(item, 0);
        return texts;
    }
};

} // namespace report_ctrl_edit_test

using report_ctrl_edit_test::EditFixture;

// The typed character replaces the selected "abc", which leaves "x" with the caret at 1. The
// second edit starts from the stored "x", so finding "x" after Escape shows that the typed "y" was
// dropped.
TEST(CReportCtrlEditTest, TypingStartsAnEditorThatEnterStoresAndEscapeDrops)
{
    EditFixture f;
    QTest::keyClick(&f.control, Qt::Key_X);
    ASSERT_NE(f.Editor(), nullptr);
    EXPECT_EQ(f.Editor()->text(), u"x"_s);
    EXPECT_EQ(f.Editor()->cursorPosition(), 1);
    EXPECT_EQ(f.owner.Count(RVN_BEGINEDIT), 1);
    QTest::keyClick(f.Editor(), Qt::Key_Return);
    EXPECT_FALSE(f.control.IsEditing());
    EXPECT_EQ(f.control.GetItemText(0, 0), u"x"_s);
    EXPECT_EQ(f.owner.Count(RVN_ENDEDIT), 1);
    // The focus must be back on the control, or the next key would not start an edit.
    EXPECT_TRUE(f.control.hasFocus());

    QTest::keyClick(&f.control, Qt::Key_Y);
    ASSERT_NE(f.Editor(), nullptr);
    QTest::keyClick(f.Editor(), Qt::Key_Escape);
    EXPECT_FALSE(f.control.IsEditing());
    EXPECT_EQ(f.control.GetItemText(0, 0), u"x"_s);
}

// A key with Ctrl must not start an edit. Backspace opens one with "abc" cut to "ab", and the loss
// of focus then ends it with Enter as the closing key, so the text is stored.
TEST(CReportCtrlEditTest, BackspaceStartsWithoutTheLastCharacterAndCtrlOpensNothing)
{
    EditFixture f;
    QTest::keyClick(&f.control, Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(f.control.IsEditing());
    QTest::keyClick(&f.control, Qt::Key_Backspace);
    ASSERT_NE(f.Editor(), nullptr);
    EXPECT_EQ(f.Editor()->text(), u"ab"_s);
    // Leaving for another widget stores the text.
    f.control.setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(f.control.IsEditing());
    EXPECT_EQ(f.control.GetItemText(0, 0), u"ab"_s);
}

// The fixture's focus is on item 0, so the first click on item 1 only moves it there. The second
// click finds the cell focused and opens the edit, with the caret at 3, behind "ghi".
TEST(CReportCtrlEditTest, AClickOnTheFocusedCellEditsWithTheCaretAtTheEnd)
{
    EditFixture f;
    QTest::mouseClick(f.control.viewport(), Qt::LeftButton, {}, f.CellCentre(1, 0));
    EXPECT_FALSE(f.control.IsEditing());
    QTest::mouseClick(f.control.viewport(), Qt::LeftButton, {}, f.CellCentre(1, 0));
    ASSERT_NE(f.Editor(), nullptr);
    EXPECT_EQ(f.Editor()->text(), u"ghi"_s);
    EXPECT_EQ(f.Editor()->cursorPosition(), 3);
}

TEST(CReportCtrlEditTest, ReadOnlyItemsAndCellsWithoutTextOpenNoEditor)
{
    EditFixture f;
    CReportItem readOnly;
    readOnly.item = 0;
    // The mask limits the change to the state, so the item keeps its text and is refused for being
    // read-only alone.
    readOnly.mask = RVIM_STATE;
    readOnly.state = RVIS_READONLY;
    f.control.SetItem(readOnly);
    EXPECT_FALSE(f.control.BeginEdit(0, 0, 1));
    EXPECT_FALSE(f.control.BeginEdit(1, 2, 1)); // item 1 has no text in column 2
    EXPECT_FALSE(f.control.BeginEdit(kTemplateItem, 0, 1)); // no template row shown
    // The same kind of call succeeds on an ordinary cell, so the refusals above come from the
    // cells and not from the way of calling.
    EXPECT_TRUE(f.control.BeginEdit(1, 0, 1));
}

// Tries the same request for a button in a narrow and in a wide column, then follows the owner's
// text from the button into the edit and on into the cell.
TEST(CReportCtrlEditTest, TheBrowseButtonNeedsRoomAndTakesTheOwnersText)
{
    EditFixture f;
    f.owner.editAnswer = [](CReportEditInfo& info) {
        if (info.code == RVN_BEGINEDIT)
            info.browseButton = true;
        if (info.code == RVN_BUTTONCLICK)
            info.text = u"chosen"_s;
    };
    // Only an answer of 1 makes the edit take over the owner's text.
    f.owner.answers[RVN_BUTTONCLICK] = 1;
    // Chosen to be just too narrow: the edit wants a width of more than its height + 10 before it
    // gives room to a button.
    f.control.SetColumnWidth(0, 2 * f.control.Spacing() + f.control.GetRowHeight() + 9);
    ASSERT_TRUE(f.control.BeginEdit(0, 0, 1));
    EXPECT_FALSE(f.Editor()->HasBrowseButton());
    f.control.EndEdit(false);
    f.control.SetColumnWidth(0, 150);
    ASSERT_TRUE(f.control.BeginEdit(0, 0, 1));
    ASSERT_TRUE(f.Editor()->HasBrowseButton());
    QTest::mouseClick(f.Editor()->BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(f.Editor()->text(), u"chosen"_s);
    EXPECT_TRUE(f.Editor()->hasFocus());
    EXPECT_EQ(f.owner.Count(RVN_BUTTONCLICK), 1);
    QTest::keyClick(f.Editor(), Qt::Key_Return);
    EXPECT_EQ(f.control.GetItemText(0, 0), u"chosen"_s);
}

// A cell keeps 255 UTF-16 units of a text; a character beyond the basic
// plane that would be cut in half there is left out whole, whether the text
// was typed into the editor or handed in by the owner's browse button.
TEST(CReportCtrlEditTest, ACutTextKeepsEveryCharacterWhole)
{
    // The emoji takes units 255 and 256, so the limit of 255 falls inside it. It goes as a whole,
    // and 254 letters remain.
    const QString typed = QString(254, u'a') + u"\U0001F600 ok"_s;
    // Here the character after the 253 letters is one unit long and fits as unit 254, while the
    // last one would take 255 and 256 and is left out.
    const QString browsed = QString(253, u'b') + u"\u65e5\U0001D11E"_s;
    EditFixture f;
    f.owner.editAnswer = [&browsed](CReportEditInfo& info) {
        if (info.code == RVN_BEGINEDIT)
            info.browseButton = true;
        if (info.code == RVN_BUTTONCLICK)
            info.text = browsed;
    };
    f.owner.answers[RVN_BUTTONCLICK] = 1;
    f.control.SetColumnWidth(0, 150);

    ASSERT_TRUE(f.control.BeginEdit(0, 0, 1));
    f.Editor()->setText(typed);
    QTest::keyClick(f.Editor(), Qt::Key_Return);
    EXPECT_EQ(f.control.GetItemText(0, 0).toStdString(), QString(254, u'a').toStdString());

    ASSERT_TRUE(f.control.BeginEdit(0, 0, 1));
    QTest::mouseClick(f.Editor()->BrowseButton(), Qt::LeftButton);
    // The owner's text is cut as soon as it enters the edit, whereas the typed text above is
    // checked after it was stored.
    EXPECT_EQ(f.Editor()->text().toStdString(), (QString(253, u'b') + u"\u65e5"_s).toStdString());
    QTest::keyClick(f.Editor(), Qt::Key_Return);
    EXPECT_EQ(f.control.GetItemText(0, 0).toStdString(), (QString(253, u'b') + u"\u65e5"_s).toStdString());
}

// An answer of 1 to RVN_ENDEDIT refuses the text: the edit still closes on Enter, but the cell
// keeps "abc".
TEST(CReportCtrlEditTest, AnOwnerAnsweringEndEditDropsTheEdit)
{
    EditFixture f;
    f.owner.answers[RVN_ENDEDIT] = 1;
    QTest::keyClick(&f.control, Qt::Key_Z);
    ASSERT_NE(f.Editor(), nullptr);
    QTest::keyClick(f.Editor(), Qt::Key_Return);
    EXPECT_FALSE(f.control.IsEditing());
    EXPECT_EQ(f.control.GetItemText(0, 0), u"abc"_s);
}

// The owner makes the editor itself, hands it over in info.editor and answers 1. The control must
// then treat it like its own edit: give it the focus, close it on Enter and store the chosen
// entry, here index 2, "high".
TEST(CReportCtrlEditTest, AnOwnersComboEditsTheCell)
{
    EditFixture f;
    f.owner.editAnswer = [&f](CReportEditInfo& info) {
        if (info.code != RVN_BEGINEDIT)
            return;
        auto* combo = new CReportCombo(&f.control, info.item, info.subItem, f.control.viewport());
        combo->addItems({ u"abc"_s, u"low"_s, u"high"_s });
        combo->setGeometry(info.rect);
        combo->show();
        info.editor = combo;
    };
    f.owner.answers[RVN_BEGINEDIT] = 1;
    ASSERT_TRUE(f.control.BeginEdit(0, 0, 1));
    auto* combo = qobject_cast<CReportCombo*>(f.control.Editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->hasFocus());
    combo->setCurrentIndex(2);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(f.control.IsEditing());
    EXPECT_EQ(f.control.GetItemText(0, 0), u"high"_s);
    // Refused without an editor.
    f.owner.editAnswer = nullptr;
    // The answer is still 1, but with the callback removed nobody fills in an editor.
    EXPECT_FALSE(f.control.BeginEdit(0, 0, 1));
}

// The pointer goes over a text that fits, one of 40 wide letters that does not, and a cell without
// text. The last move also shows that leaving the cut cell takes its tip away.
TEST(CReportCtrlEditTest, TipsShowOnlyForCutTexts)
{
    test::ReportCtrlFixture f(RVS_CELLTIPS);
    f.AddRows({ { u"short"_s, QString(40, u'W') } });
    f.Show();
    QTest::mouseMove(f.control.viewport(), f.CellCentre(0, 0));
    EXPECT_FALSE(f.control.TipWindow()->isVisible());
    QTest::mouseMove(f.control.viewport(), f.CellCentre(0, 1));
    EXPECT_TRUE(f.control.TipWindow()->isVisible());
    EXPECT_EQ(f.control.TipWindow()->Text(), QString(40, u'W'));
    QTest::mouseMove(f.control.viewport(), f.CellCentre(0, 2));
    EXPECT_FALSE(f.control.TipWindow()->isVisible());
}

} // namespace tw::reports

namespace tw::reports {

TEST(CReportCtrlEditTest, AnOpenEditFollowsItsItemAndEndsUnstoredWhenTheItemGoes)
{
    // The inserted index is looked at first; the deleted one counts only when nothing is inserted.
    struct Case {
        int edited;
        int inserted; // -1: none
        int deleted; // -1: every item, -2: none
        QStringList texts;
    };
    // The texts show where the typed "x" ends up. Deleting item 0 while item 1 is edited moves the
    // edit to item 0, which gives just "x"; deleting the edited item itself leaves "ghi" and no
    // "x". An insertion at or before the edited item pushes it down by one, and one behind it
    // changes nothing for it.
    const Case cases[] = {
        { 0, -1, 0, { u"ghi"_s } },
        { 1, -1, 0, { u"x"_s } },
        { 0, -1, 1, { u"x"_s } },
        { 0, -1, -1, {} },
        { 0, 0, -2, { u"new"_s, u"x"_s, u"ghi"_s } },
        { 1, 0, -2, { u"new"_s, u"abc"_s, u"x"_s } },
        { 1, 1, -2, { u"abc"_s, u"new"_s, u"x"_s } },
        { 0, 1, -2, { u"x"_s, u"new"_s, u"ghi"_s } },
        { 0, 2, -2, { u"x"_s, u"ghi"_s, u"new"_s } },
    };
    for (const Case& c : cases) {
        report_ctrl_edit_test::EditFixture f;
        f.ChangeWhileEditing(c.edited, 0, [&] {
            if (c.inserted >= 0)
                return f.control.InsertItem(c.inserted, u"new"_s) == c.inserted;
            return c.deleted == -1 ? f.control.DeleteAllItems() : f.control.DeleteItem(c.deleted);
        });
        EXPECT_FALSE(f.control.IsEditing());
        EXPECT_EQ(f.Texts(), c.texts) << c.edited << " " << c.inserted << " " << c.deleted;
    }
}

} // namespace tw::reports

namespace tw::reports {

TEST(CReportCtrlEditTest, AnOpenEditFollowsItsColumnAndEndsUnstoredWhenTheColumnGoes)
{
    struct Case {
        int edited;
        int inserted; // -1: none
        int deleted; // -1: none
        QStringList texts; // item 0, column by column
    };
    // The control starts with three columns, so a deletion leaves two texts and an insertion makes
    // four. With column 1 edited and column 0 deleted, "x" moves to the front; with a column
    // inserted at 0, it moves to column 2 and "abc" to column 1.
    const Case cases[] = {
        { 1, -1, 0, { u"x"_s, QString() } },
        { 0, -1, 0, { u"def"_s, QString() } },
        { 0, -1, 1, { u"x"_s, QString() } },
        { 0, 0, -1, { QString(), u"x"_s, u"def"_s, QString() } },
        { 1, 0, -1, { QString(), u"abc"_s, u"x"_s, QString() } },
        { 0, 1, -1, { u"x"_s, QString(), u"def"_s, QString() } },
    };
    for (const Case& c : cases) {
        report_ctrl_edit_test::EditFixture f;
        // The edited column is passed as a header position, which is the same number here because
        // the columns are shown in order.
        f.ChangeWhileEditing(0, c.edited, [&] {
            return c.deleted >= 0 ? f.control.DeleteColumn(c.deleted)
                                  : f.control.InsertColumn(c.inserted, CReportColumn()) == c.inserted;
        });
        EXPECT_FALSE(f.control.IsEditing());
        EXPECT_EQ(f.ItemTexts(0), c.texts) << c.edited << " " << c.inserted << " " << c.deleted;
    }
}

} // namespace tw::reports

namespace tw::reports {

// The edit's closing object keeps the item and column it was made with, so this checks that the
// notification carries the cell's present place instead.
TEST(CReportCtrlEditTest, TheBrowseButtonNamesTheCellTheEditFollowed)
{
    struct Case {
        int edited;
        std::function<bool(CReportCtrl&)> change;
        int item;
        int subItem;
    };
    // Item 1 becomes 2 when an item is inserted at 0, and 0 when item 0 is deleted. In the last
    // case the item stays and column 0 becomes 1.
    const Case cases[] = {
        { 1, [](CReportCtrl& control) { return control.InsertItem(0, u"new"_s) == 0; }, 2, 0 },
        { 1, [](CReportCtrl& control) { return control.DeleteItem(0); }, 0, 0 },
        { 0, [](CReportCtrl& control) { return control.InsertColumn(0, CReportColumn()) == 0; }, 0, 1 },
    };
    for (const Case& c : cases) {
        report_ctrl_edit_test::EditFixture f;
        f.owner.editAnswer = [](CReportEditInfo& info) {
            if (info.code == RVN_BEGINEDIT)
                info.browseButton = true;
        };
        ASSERT_TRUE(f.control.BeginEdit(c.edited, 0, 1));
        ASSERT_TRUE(f.Editor()->HasBrowseButton());
        ASSERT_TRUE(c.change(f.control));
        QTest::mouseClick(f.Editor()->BrowseButton(), Qt::LeftButton);
        const QList<testing::RecordedNotification> clicks = f.owner.Of(RVN_BUTTONCLICK);
        // Must stop the test on failure, as first() on an empty list is not allowed.
        ASSERT_EQ(clicks.size(), 1);
        EXPECT_EQ(clicks.first().item, c.item) << c.edited;
        EXPECT_EQ(clicks.first().subItem, c.subItem) << c.edited;
    }
}

} // namespace tw::reports
