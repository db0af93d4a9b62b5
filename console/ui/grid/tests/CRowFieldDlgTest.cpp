// The row field definition dialog offscreen, over a real grid's list: the
// title and navigation, the code and tag filters, the dependency text, the
// flags, list values and check-box codes, the type's controls, and what a
// save keeps.

#include "console/ui/grid/tests/GridFixture.h"

#include "console/ui/grid/CRowFieldDlg.h"

#include "console/ui/CColorEdit.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>

namespace tw::grid::test {
namespace row_field_dlg_test {

// The tests put field definitions on a grid, open the dialog on one of them, work its controls by
// id and read the result from GetFields. Rows count from 1 and the vector from 0, so row 1 is
// GetFields()[0].
class RowFieldDlgTest : public ::testing::Test, public GridFixture {
protected:
    void SetUp() override { m_grid = MakeGrid(1, 1); }

    // The dialog is given only the grid and a row number, so the definitions must be on the grid
    // before it is constructed. It keeps company with m_grid, which outlives it because the caller
    // holds the dialog in a local variable.
    std::unique_ptr<CRowFieldDlg> Open(const std::vector<scripts::CInputField>& fields, unsigned row = 1)
    {
        m_grid->SetInputFields(fields);
        auto dialog = std::make_unique<CRowFieldDlg>(*m_grid, row);
        dialog->show();
        return dialog;
    }
    // The controls carry their id in decimal as the object name. findChild returns null when no
    // child has both that name and the type T, and callers use the result unchecked, so T must fit
    // the control behind the id.
    template <typename T> static T* Control(CRowFieldDlg& dialog, int id)
    {
        return dialog.findChild<T*>(QString::number(id));
    }

    // As a member of the derived class the grid is destroyed before the GridFixture base, and so
    // before the owner window that is its parent. The other order would let the owner delete a
    // child that this pointer still owns.
    std::unique_ptr<CDerivedGridWnd> m_grid;
};

TEST_F(RowFieldDlgTest, OneFieldShowsRowOneOfOneWithoutNavigation)
{
    // The title reads row/count. With a count of 1 there is no row on either side, so both buttons
    // must be off.
    auto dialog = Open(std::vector<scripts::CInputField>(1));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Row 1/1"));
    EXPECT_FALSE(Control<QPushButton>(*dialog, CRowFieldDlg::IDC_PREV)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(*dialog, CRowFieldDlg::IDC_NEXT)->isEnabled());
}

TEST_F(RowFieldDlgTest, EveryControlHasANameAndTheSwatchesAreColourOneToFour)
{
    auto dialog = Open(std::vector<scripts::CInputField>(2));
    EXPECT_EQ(ui::test::AccessibleFaults(*dialog), "");
    // The four swatch ids are consecutive, so IDC_COLOUR1 + 0 must be named Colour1 and
    // IDC_COLOUR1 + 3 must be named Colour4. A renumbered id would break this walk.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Control<QPushButton>(*dialog, CRowFieldDlg::IDC_COLOUR1 + i)->accessibleName().toStdString(),
            "Colour" + std::to_string(i + 1));
}

TEST_F(RowFieldDlgTest, CodeAndTagFilters)
{
    auto dialog = Open(std::vector<scripts::CInputField>(1));
    auto* code = Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_CODE);
    // Starting from an empty box leaves only the typed letters in the result, whatever code a new
    // field begins with.
    code->clear();
    code->setFocus();
    // The keys arrive one at a time, so the filter sees each intermediate text: a and b become
    // capitals, 1 is dropped, and the final c does not get in either.
    QTest::keyClicks(code, QStringLiteral("ab1c"));
    EXPECT_EQ(code->text(), QStringLiteral("AB"));
    auto* tag = Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_TAG);
    // A text set in one go is filtered as well: the leading digit goes, the blank becomes an
    // underscore and the letters become capitals.
    tag->setText(QStringLiteral("1st value"));
    EXPECT_EQ(tag->text(), QStringLiteral("ST_VALUE"));
    // The blank inside is turned into an underscore, but the exclamation mark has no replacement
    // and is left out.
    tag->setText(QStringLiteral("my tag!"));
    EXPECT_EQ(tag->text(), QStringLiteral("MY_TAG"));
    // The static filter can be called without a dialog and reports through the counter. "1st
    // value" loses one digit and must count as one warning.
    int warnings = 0;
    EXPECT_EQ(CRowFieldDlg::FilterTag(QStringLiteral("1st value"), &warnings), QStringLiteral("ST_VALUE"));
    EXPECT_EQ(warnings, 1);
    // The counter may be null. Both leading digits are gone after a single call, because the
    // filter goes over the text again after dropping one: first 1, then 2, which leaves AB.
    EXPECT_EQ(CRowFieldDlg::FilterTag(QStringLiteral("12ab"), nullptr), QStringLiteral("AB")) << "one digit a pass";
}

// "ß" and "ﬁ" have no one-letter capital: they stay, are no letter A to Z,
// and end the code and the tag, rather than growing into "SS" and "FI".
TEST_F(RowFieldDlgTest, ACharacterWithoutAOneLetterCapitalEndsTheCodeAndTheTag)
{
    auto dialog = Open(std::vector<scripts::CInputField>(1));
    auto* code = Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_CODE);
    code->clear();
    code->setFocus();
    // Typed key by key, the first character is cut off and leaves an empty box, so the a that
    // follows starts a new code. The setText case below differs, because there the whole string is
    // filtered at once.
    QTest::keyClicks(code, QStringLiteral("\u00dfa"));
    EXPECT_EQ(code->text(), QStringLiteral("A"));
    // The ligature is the first character and ends the code there, so the x behind it is lost too.
    code->setText(QStringLiteral("\ufb01x"));
    EXPECT_EQ(code->text(), QString());
    auto* tag = Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_TAG);
    // The cut comes before the blank and the digit, so neither adds an underscore or a 1 to GRO.
    tag->setText(QStringLiteral("gro\u00df 1"));
    EXPECT_EQ(tag->text(), QStringLiteral("GRO"));
    tag->setText(QStringLiteral("\ufb01le"));
    EXPECT_EQ(tag->text(), QString());
}

TEST_F(RowFieldDlgTest, DependencyFlagsAndListValuesAreSavedAndTheValueKept)
{
    // Two rows are needed so that Next is enabled and can store row 1 on the way to row 2.
    std::vector<scripts::CInputField> fields(2);
    fields[0].SetCode(QStringLiteral("AB"));
    // No control below touches the value or the enabled state. They show that a save updates the
    // existing definition instead of building a new one from the controls alone.
    fields[0].SetValue(QStringLiteral("typed value"));
    fields[0].Disable();
    fields[1].SetCode(QStringLiteral("CD"));
    auto dialog = Open(fields);
    Control<QCheckBox>(*dialog, CRowFieldDlg::IDC_MATCH_CASE)->setChecked(true);
    Control<QCheckBox>(*dialog, CRowFieldDlg::IDC_DISABLE_TARGET)->setChecked(true);
    auto* field = Control<QComboBox>(*dialog, CRowFieldDlg::IDC_DEPENDS_FIELD);
    // The list also offers the code of the row being edited. Had findText returned -1, nothing
    // would be selected and the saved text below would lack AB.
    field->setCurrentIndex(field->findText(QStringLiteral("AB")));
    Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_DEPENDS_VALUE)->setText(QStringLiteral("x y"));
    Control<QCheckBox>(*dialog, CRowFieldDlg::IDC_MUST_FILL)->setChecked(true);
    Control<QRadioButton>(*dialog, CRowFieldDlg::IDC_UPPERCASE)->setChecked(true);
    Control<QCheckBox>(*dialog, CRowFieldDlg::IDC_WIZARD_PREV)->setChecked(true);
    Control<ui::CColorEdit>(*dialog, CRowFieldDlg::IDC_LIST_VALUES)->setPlainText(QStringLiteral("x\ny\nz"));
    // Next stores row 1 before it loads row 2, so the later accept works on row 2 while
    // GetFields()[0] holds what was stored here.
    QTest::mouseClick(Control<QPushButton>(*dialog, CRowFieldDlg::IDC_NEXT), Qt::LeftButton);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Row 2/2"));
    EXPECT_FALSE(Control<QCheckBox>(*dialog, CRowFieldDlg::IDC_MATCH_CASE)->isChecked()) << "row 2 is cleared";
    EXPECT_EQ(Control<QComboBox>(*dialog, CRowFieldDlg::IDC_DEPENDS_FIELD)->currentText(), QString());
    dialog->accept();

    const scripts::CInputField& saved = dialog->GetFields()[0];
    // The dependency is packed as three 0/1 digits, a two-character code and the value, so 101, AB
    // and "x y" run together. The two ticked boxes give the two 1s.
    EXPECT_EQ(saved.GetDependsOnValue(), QStringLiteral("101ABx y"));
    // 0x103 is 0x100 + 0x2 + 0x1. Uppercase is 0x2, and the must-fill and wizard boxes supply the
    // other two bits.
    EXPECT_EQ(saved.GetFlags(), 0x103U);
    EXPECT_EQ(saved.GetListValues(), QStringLiteral("x\\y\\z"));
    EXPECT_EQ(saved.GetValue(), QStringLiteral("typed value")) << "text 11 is kept";
    EXPECT_FALSE(saved.IsEnabled()) << "number 01 is kept";
    // Without a dependency the three digits are 0 and two blanks hold the place of the code, so
    // that a value would still start at the sixth character.
    EXPECT_EQ(dialog->GetFields()[1].GetDependsOnValue(), QStringLiteral("000  "));
}

TEST_F(RowFieldDlgTest, ATitleAndACommentCutAtTheirLengthEndBeforeAnEmojiThatDoesNotFitWhole)
{
    auto dialog = Open(std::vector<scripts::CInputField>(1));
    // The emoji takes two UTF-16 units, so 511 + 2 is 513, one more than the 512 a title takes.
    // Cutting at 512 would keep half of a surrogate pair; the whole emoji has to go, leaving 511.
    const QString before(511, u'\u00E9');
    for (const int id : { CRowFieldDlg::IDC_TITLE, CRowFieldDlg::IDC_COMMENT }) {
        auto* edit = Control<QLineEdit>(*dialog, id);
        edit->clear();
        // insert goes in at the cursor and respects the maximum length, as typed or pasted text
        // does.
        edit->insert(before + QStringLiteral("\U0001F600"));
    }
    dialog->accept();
    EXPECT_EQ(dialog->GetFields()[0].GetTitle(), before);
    EXPECT_EQ(dialog->GetFields()[0].GetComment(), before);
}

// A stored text or number longer than its field takes is shown whole, so
// that leaving the row or OK writes back what the definition held rather
// than its first characters; a row that fits keeps the fields' limits.
TEST_F(RowFieldDlgTest, StoredValuesLongerThanTheirFieldsAreShownAndSavedWhole)
{
    std::vector<scripts::CInputField> fields(2);
    // Row 1 goes past the limits that row 2 shows further down: a title of 600 against 512, a
    // default of 300 against 256, a tag of 50 against 40 and a seven-digit length against 5
    // digits.
    fields[0].SetTitle(QString(600, u't'));
    fields[0].SetComment(QString(700, u'c'));
    fields[0].SetDefaultValue(QString(300, u'v'));
    fields[0].SetTag(QString(50, u'T'));
    fields[0].SetMaxLength(1234567);
    // This copy is taken before the dialog opens, so the comparison at the end does not depend on
    // anything the dialog changes.
    const scripts::CInputField stored = fields[0];
    auto dialog = Open(fields);
    // QLineEdit cuts a text set beyond its maximum length, so the limit has to be raised before
    // the stored title is put in.
    EXPECT_EQ(Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_TITLE)->text().size(), 600);
    EXPECT_EQ(Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_MAX_LENGTH)->text(), QStringLiteral("1234567"));

    // Leaving row 1 stores it and brings the normal limits back. The storing must come first,
    // because lowering the maximum length of a QLineEdit cuts the text it holds.
    QTest::mouseClick(Control<QPushButton>(*dialog, CRowFieldDlg::IDC_NEXT), Qt::LeftButton);
    ASSERT_EQ(dialog->windowTitle(), QStringLiteral("Row 2/2"));
    EXPECT_EQ(Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_TITLE)->maxLength(), 512);
    EXPECT_EQ(Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_DEFAULT)->maxLength(), 256);
    EXPECT_EQ(Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_TAG)->maxLength(), 40);
    EXPECT_EQ(Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_MAX_LENGTH)->maxLength(), 5);
    // Going back loads the long values a second time and accept stores them again, so they must
    // survive two rounds through the controls.
    QTest::mouseClick(Control<QPushButton>(*dialog, CRowFieldDlg::IDC_PREV), Qt::LeftButton);
    dialog->accept();

    const scripts::CInputField& saved = dialog->GetFields()[0];
    EXPECT_EQ(saved.GetTitle().toStdString(), stored.GetTitle().toStdString());
    EXPECT_EQ(saved.GetComment().toStdString(), stored.GetComment().toStdString());
    EXPECT_EQ(saved.GetDefaultValue().toStdString(), stored.GetDefaultValue().toStdString());
    EXPECT_EQ(saved.GetTag().toStdString(), stored.GetTag().toStdString());
    EXPECT_EQ(saved.GetMaxLength(), 1234567U);
}

// The list values are stored joined by backslashes: a line holding one
// would come back as two choices, so such a row is not saved and the
// dialog stays on it.
TEST_F(RowFieldDlgTest, AListValueWithABackslashIsRefused)
{
    std::vector<scripts::CInputField> fields(2);
    // This is two stored choices, a and b. It differs from what is typed next, so an unwanted save
    // would show.
    fields[0].SetListValues(QStringLiteral("a\\b"));
    auto dialog = Open(fields);
    auto* values = Control<ui::CColorEdit>(*dialog, CRowFieldDlg::IDC_LIST_VALUES);
    // These are two lines, C:\Temp and D:. Joined they would read C:\Temp\D: and come back as
    // three choices.
    values->setPlainText(QStringLiteral("C:\\Temp\nD:"));
    const QString refusal = QStringLiteral("error:Error|A list value cannot contain \"\\\".");
    QTest::mouseClick(Control<QPushButton>(*dialog, CRowFieldDlg::IDC_NEXT), Qt::LeftButton);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Row 1/2"));
    // A refused accept must not close the dialog, so the result stays at Rejected, the value a
    // QDialog starts with.
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // One box comes from Next and one from accept: both ways of leaving the row make the same
    // check.
    EXPECT_EQ(boxes.boxes(), (QStringList { refusal, refusal }));
    EXPECT_EQ(dialog->GetFields()[0].GetListValues(), QStringLiteral("a\\b"));

    // The same dialog is still usable after the refusals. With a forward slash the text passes,
    // and the one backslash in the result is the separator.
    values->setPlainText(QStringLiteral("C:/Temp\nD:"));
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetFields()[0].GetListValues(), QStringLiteral("C:/Temp\\D:"));
}

TEST_F(RowFieldDlgTest, CheckboxListOffersCodesAndTheirNegations)
{
    std::vector<scripts::CInputField> fields(3);
    fields[0].SetCode(QStringLiteral("CB"));
    // Type 1 makes a field a check box. The third field keeps its default type, so its code ZZ
    // must not be offered.
    fields[0].SetType(1);
    fields[1].SetCode(QStringLiteral("AA"));
    fields[1].SetType(1);
    fields[2].SetCode(QStringLiteral("ZZ"));
    fields[2].SetDependsOnCheckbox(QStringLiteral("-cb"));
    auto dialog = Open(fields, 3);
    auto* checkbox = Control<QComboBox>(*dialog, CRowFieldDlg::IDC_CHECKBOX);
    QStringList offered;
    for (int i = 0; i < checkbox->count(); ++i)
        offered << checkbox->itemText(i);
    // The empty entry comes first and stands for no check box. The codes follow in alphabetical
    // order, not in row order, each with its negation directly after it.
    EXPECT_EQ(offered,
        (QStringList {
            QString(), QStringLiteral("AA"), QStringLiteral("-AA"), QStringLiteral("CB"), QStringLiteral("-CB") }));
    EXPECT_EQ(checkbox->currentText(), QStringLiteral("-CB")) << "selected ignoring case";
}

TEST_F(RowFieldDlgTest, TypeTwentyEnablesTheMaskOnly)
{
    auto dialog = Open(std::vector<scripts::CInputField>(1));
    auto* type = Control<QComboBox>(*dialog, CRowFieldDlg::IDC_TYPE);
    EXPECT_EQ(type->count(), 29);
    // The entry is found by its data, the type number, because its place in the list need not be
    // that number. The data is compared as a 32-bit unsigned value, hence the cast.
    type->setCurrentIndex(type->findData(QVariant::fromValue(std::uint32_t(20))));
    EXPECT_TRUE(Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_MASK)->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_DEFAULT)->isEnabled());
    EXPECT_FALSE(Control<ui::CColorEdit>(*dialog, CRowFieldDlg::IDC_LIST_VALUES)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(*dialog, CRowFieldDlg::IDC_EDIT_SCRIPT)->isEnabled());
    // A disabled edit still takes setText, so this gives the save a text that the type does not
    // use.
    Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_DEFAULT)->setText(QStringLiteral("kept"));
    dialog->accept();
    EXPECT_EQ(dialog->GetFields()[0].GetDefaultValue(), QStringLiteral("kept")) << "disabled texts are saved";
    EXPECT_EQ(dialog->GetFields()[0].GetType(), 20U);
}

TEST_F(RowFieldDlgTest, EditScriptNeedsTheProgramSettingsAndTheDesktop)
{
    auto dialog = Open(std::vector<scripts::CInputField>(1));
    // Two conditions meet here: the type must allow a script and the services must offer an
    // editor. The fixture fills its services with receivers, serials, boxes and a settings store,
    // so only the first holds.
    EXPECT_FALSE(Control<QPushButton>(*dialog, CRowFieldDlg::IDC_EDIT_SCRIPT)->isEnabled())
        << "type 0 allows it, no editor";
    EXPECT_TRUE(Control<QPushButton>(*dialog, CRowFieldDlg::IDC_CUSTOM)->isEnabled());
}

TEST_F(RowFieldDlgTest, ValuesOutsideTheListsAreKeptUnlessChanged)
{
    std::vector<scripts::CInputField> fields(1);
    // The lists have no entry for these numbers, so their boxes open without a match. A save that
    // wrote the first entry or 0 instead would lose the stored 40, 9 and 7.
    fields[0].SetType(40).SetColumn(9).SetColumnSpan(7).SetRowSpan(0);
    auto dialog = Open(fields);
    dialog->accept();
    const scripts::CInputField& saved = dialog->GetFields()[0];
    EXPECT_EQ(saved.GetType(), 40U);
    EXPECT_EQ(saved.GetColumn(), 9U);
    EXPECT_EQ(saved.GetColumnSpan(), 7U);
    EXPECT_EQ(saved.GetRowSpan(), 0U);
}

TEST_F(RowFieldDlgTest, ChoosingATypeForAStoredTypeOutsideTheListEnablesItsControls)
{
    std::vector<scripts::CInputField> fields(1);
    fields[0].SetType(40);
    auto dialog = Open(fields);
    auto* maxLength = Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_MAX_LENGTH);
    auto* defaultValue = Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_DEFAULT);
    EXPECT_FALSE(maxLength->isEnabled()) << "no control applies to type 40";
    auto* type = Control<QComboBox>(*dialog, CRowFieldDlg::IDC_TYPE);
    type->setFocus();
    // With the focus on the closed list, a typed letter selects an entry beginning with it. This
    // takes the path of a user's choice, starting from a type that has no entry.
    QTest::keyClicks(type, QStringLiteral("T"));
    ASSERT_EQ(type->currentText(), QStringLiteral("Text"));
    // The controls must follow the new type at once, without reloading the row: Text uses the
    // length and the default but not the mask.
    EXPECT_TRUE(maxLength->isEnabled());
    EXPECT_TRUE(defaultValue->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(*dialog, CRowFieldDlg::IDC_MASK)->isEnabled());
    dialog->accept();
    EXPECT_EQ(dialog->GetFields()[0].GetType(), 0U);
}

TEST_F(RowFieldDlgTest, LowercaseShowsAndBothBitsSaveAsUppercase)
{
    std::vector<scripts::CInputField> fields(2);
    fields[0].SetFlags(0x4);
    // 0x4 is lowercase and 0x2 uppercase, so 0x6 asks for both. Only one radio button can be
    // checked, and uppercase wins.
    fields[1].SetFlags(0x6);
    auto dialog = Open(fields);
    EXPECT_TRUE(Control<QRadioButton>(*dialog, CRowFieldDlg::IDC_LOWERCASE)->isChecked());
    dialog->LoadRow(2);
    EXPECT_TRUE(Control<QRadioButton>(*dialog, CRowFieldDlg::IDC_UPPERCASE)->isChecked());
    dialog->accept();
    // The save writes the checked button alone, which turns 0x6 into 0x2.
    EXPECT_EQ(dialog->GetFields()[1].GetFlags(), 0x2U);
}

TEST_F(RowFieldDlgTest, ATypedPageIsSavedAsTypedNotCompletedFromThePagesOffered)
{
    std::vector<scripts::CInputField> fields(2);
    // The page of row 2 is among those offered on row 1, which gives the typed text something it
    // could be completed to.
    fields[1].SetPage(QStringLiteral("General"));
    auto dialog = Open(fields);
    auto* page = Control<QComboBox>(*dialog, CRowFieldDlg::IDC_PAGE);
    ASSERT_NE(page->findText(QStringLiteral("General")), -1);
    // An editable QComboBox completes without regard to case by default, which would turn gen into
    // General.
    ui::test::TypeIntoCombo(*page, QStringLiteral("gen"));
    dialog->accept();
    EXPECT_EQ(dialog->GetFields()[0].GetPage(), QStringLiteral("gen")) << "not the offered General";
}

} // namespace row_field_dlg_test
} // namespace tw::grid::test
