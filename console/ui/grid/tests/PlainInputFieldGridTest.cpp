// The plain entry grid of input fields on a real grid: a row per field with
// its title and the cell of its kind, values in and out, "Must fill", the
// choices and the enabling of a field, and the cells that run scripts.

#include "console/ui/grid/PlainInputFieldGrid.h"
#include "console/ui/grid/tests/GridFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace tw::grid::test {
namespace plain_input_field_grid_test {

using scripts::CInputField;

// Type numbers as the tests below show them: 0 an edit cell, 1 a tick box, 2 and 3 lists, 4 a
// label, 16 a password, 21 a button. Flags, list entries, hiding and disabling are set on the
// returned field, which must happen before it goes into Build, as Build is given a list of copies.
CInputField Field(const char* code, std::uint32_t type, const char* title, const char* value = "")
{
    CInputField field;
    field.SetCode(QString::fromLatin1(code));
    field.SetType(type);
    field.SetTitle(QString::fromLatin1(title));
    field.SetDefaultValue(QString::fromLatin1(value));
    return field;
}

// Each test starts with a fresh grid and calls Build on it. The members can use what GridFixture
// offers in their initialisers because base classes are constructed before members. The object
// under test is handed "boxes", where a test later reads the error it raised.
class PlainInputFieldGridTest : public ::testing::Test, public GridFixture {
protected:
    // Looks at column 2, the value cell; column 1 holds the title. The style is dereferenced
    // unchecked, so the row has to be one that Build made.
    int Control(int row) const { return m_grid->Model().Core().CellStyle(row, 2)->control.value_or(0); }

    std::unique_ptr<CDerivedGridWnd> m_grid = MakeGrid(1, 1);
    PlainInputFieldGrid m_fields { boxes };
};

TEST_F(PlainInputFieldGridTest, ARowPerFieldWithItsTitleAndTheCellOfItsKind)
{
    CInputField secret = Field("PW", 16, "Password");
    // Set as a value instead of a default, to show that GetEnteredValues reports either kind.
    secret.SetValue(QStringLiteral("s3cret"));
    CInputField list = Field("LI", 2, "List");
    // A backslash separates entries, and "[0x5C]" stands for a backslash inside an entry. The text
    // therefore gives two entries, "one" and "two\three", which the cell keeps with a line break
    // between them.
    list.SetListValues(QStringLiteral("one\\two[0x5C]three"));
    CInputField hidden = Field("HI", 0, "Hidden", "kept");
    hidden.SetHidden(true);
    CInputField next = Field("NX", 21, "Next");
    // Bit 7 on a button of type 21 keeps it out of the grid. Eight fields go in and seven rows
    // come out, so "Locked", the eighth field, lands in row 7.
    next.SetFlags(1U << 7);
    CInputField locked = Field("LO", 0, "Locked", "x");
    locked.Disable();
    m_fields.Build(*m_grid,
        { Field("AA", 0, "Name", "initial"), secret, list, Field("SB", 21, "Run"), Field("NO", 4, "Label{\\n}two"),
            hidden, next, locked });

    ASSERT_EQ(m_grid->GetRowCount(), 7) << "no row for a wizard button";
    ASSERT_EQ(m_grid->GetColCount(), 2);
    // "{\n}" in a title turns into a line break. The hidden field keeps its row, 6, but with an
    // empty title, so the rows after it don't move up.
    const QStringList titles { QStringLiteral("Name"), QStringLiteral("Password"), QStringLiteral("List"),
        QStringLiteral("Run"), QStringLiteral("Label\ntwo"), QString(), QStringLiteral("Locked") };
    // Field rows count from 1 while the list counts from 0, hence the "row - 1".
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(m_grid->GetValue(row, 1), titles[row - 1]) << row;
    EXPECT_EQ(Control(1), kEditControl);
    EXPECT_EQ(m_grid->GetValue(1, 2), QStringLiteral("initial"));
    EXPECT_EQ(Control(2), kPasswordEdit) << "the cell that shows one \"*\" per character";
    EXPECT_EQ(Control(3), kComboBox);
    EXPECT_EQ(m_grid->Model().Core().CellStyle(3, 2)->choiceList, QStringLiteral("one\ntwo\\three"));
    EXPECT_EQ(m_grid->GetValue(3, 2), QStringLiteral("one")) << "the first entry";
    EXPECT_EQ(Control(4), kPushbutton);
    EXPECT_EQ(m_grid->Model().Core().CellStyle(4, 2)->choiceList, QStringLiteral("Press"));
    EXPECT_EQ(Control(5), kStaticText);
    EXPECT_EQ(m_grid->GetValue(6, 2), QString()) << "a hidden field shows nothing";
    EXPECT_TRUE(m_grid->Model().Core().CellStyle(7, 2)->readOnly.value_or(false));

    QStringList codes;
    QStringList names;
    QStringList values;
    // The result follows the order of the fields. Hidden and disabled fields are reported like the
    // others; the buttons and the label are left out, so five of the eight remain.
    m_fields.GetEnteredValues(*m_grid, codes, names, values, false);
    EXPECT_EQ(codes,
        (QStringList { QStringLiteral("AA"), QStringLiteral("PW"), QStringLiteral("LI"), QStringLiteral("HI"),
            QStringLiteral("LO") }))
        << "no value for a script button or a label";
    // The list had no default and answers with its first entry. "kept" comes back although the
    // hidden field's cell is empty, so a hidden value can't be read from the cell.
    EXPECT_EQ(values,
        (QStringList { QStringLiteral("initial"), QStringLiteral("s3cret"), QStringLiteral("one"),
            QStringLiteral("kept"), QStringLiteral("x") }));

    // The code comes back for the value cell of a button or a list. A plain edit cell and the
    // title cell of the button's own row give an empty string, which tells the caller that no
    // script belongs there.
    EXPECT_EQ(m_fields.ScriptCellCode(*m_grid, 4, 2), QStringLiteral("SB"));
    EXPECT_EQ(m_fields.ScriptCellCode(*m_grid, 3, 2), QStringLiteral("LI"));
    EXPECT_EQ(m_fields.ScriptCellCode(*m_grid, 1, 2), QString());
    EXPECT_EQ(m_fields.ScriptCellCode(*m_grid, 4, 1), QString());
}

TEST_F(PlainInputFieldGridTest, AFieldStartsWithTheValueItsDefaultStandsFor)
{
    struct Case {
        std::uint32_t type;
        const char* defaultValue;
        const char* value;
    };
    // The "~F" rule applies at the start of the default: a lone "~" and a "~F" further on stay
    // ordinary text. A tick box has no empty state, so both an empty default and the unknown "no"
    // become "0".
    const Case cases[] = {
        { 0, "~FCourier New", "" }, // a font face, not a value
        { 0, "~", "~" },
        { 0, "Fixed ~F", "Fixed ~F" },
        { 1, "", "0" },
        { 1, "1", "1" },
        { 1, "0", "0" },
        { 1, "no", "0" },
    };
    for (const Case& c : cases) {
        // Building again on the same grid replaces the former field. The compare below expects
        // exactly one value, so a field left from the case before would fail it.
        m_fields.Build(*m_grid, { Field("AA", c.type, "Field", c.defaultValue) });
        QStringList codes;
        QStringList values;
        m_fields.GetPageValues(*m_grid, codes, values);
        EXPECT_EQ(values, QStringList { QString::fromLatin1(c.value) }) << c.type << " " << c.defaultValue;
    }
}

// An editable combo box completes typed text inline and ignores case by default, so "web" would
// turn into "Webfarm". This test holds the cell to what was typed.
TEST_F(PlainInputFieldGridTest, AListValueTypedInPartIsKeptAsTyped)
{
    CInputField list = Field("LI", 2, "List");
    list.SetListValues(QStringLiteral("Webfarm\\mail"));
    m_fields.Build(*m_grid, { list });
    // The typed keys and the completion depend on the editor having the focus, which it gets only
    // in an active window.
    m_grid->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_grid->window()));
    m_grid->SetCurrentCell(1, 2);
    m_grid->edit(m_grid->Model().CellIndex(1, 2));
    auto* editor = qobject_cast<QComboBox*>(m_grid->indexWidget(m_grid->Model().CellIndex(1, 2)));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isEditable());
    editor->setFocus();
    // The cell already shows the first entry, so it is selected for the typed text to replace it
    // instead of being added to it.
    editor->lineEdit()->selectAll();
    QTest::keyClicks(editor->lineEdit(), QStringLiteral("web"));
    m_grid->CommitCurrentEdit();
    Settle();
    EXPECT_EQ(m_grid->GetValue(1, 2), QStringLiteral("web")) << "not completed to the offered Webfarm";
}

TEST_F(PlainInputFieldGridTest, ValuesGoInByCodeTheLaterWinning)
{
    CInputField fixed = Field("FX", 3, "Fixed");
    fixed.SetListValues(QStringLiteral("a\\b"));
    CInputField hidden = Field("HI", 0, "Hidden");
    hidden.SetHidden(true);
    m_fields.Build(*m_grid, { Field("AA", 0, "Name"), fixed, hidden });
    // Codes and values pair up by position. "ZZ" belongs to no field and is skipped; "AA" comes
    // twice and ends as "preset". "FX" takes "b" and then refuses "not listed", because a list of
    // type 3 accepts its own entries alone, so "b" stays.
    m_fields.SetValues(*m_grid,
        { QStringLiteral("AA"), QStringLiteral("ZZ"), QStringLiteral("AA"), QStringLiteral("FX"), QStringLiteral("FX"),
            QStringLiteral("HI") },
        { QStringLiteral("stored"), QStringLiteral("nobody"), QStringLiteral("preset"), QStringLiteral("b"),
            QStringLiteral("not listed"), QStringLiteral("secret") });
    QStringList codes;
    QStringList values;
    m_fields.GetPageValues(*m_grid, codes, values);
    EXPECT_EQ(values, (QStringList { QStringLiteral("preset"), QStringLiteral("b"), QStringLiteral("secret") }));
    // Row 3 is the hidden field: its new value is kept and reported, but must not appear in the
    // cell.
    EXPECT_EQ(m_grid->GetValue(3, 2), QString());
}

TEST_F(PlainInputFieldGridTest, AnEmptyMustFillValueIsRefusedUnderTheFieldsTitle)
{
    CInputField must = Field("AA", 0, "Name");
    // Bit 0 is the "Must fill" flag.
    must.SetFlags(1U);
    CInputField box = Field("CB", 1, "Tick");
    // The tick box carries the flag too but passes, since its unticked value is "0" and not empty.
    box.SetFlags(1U);
    m_fields.Build(*m_grid, { Field("AB", 0, "Free"), must, box });
    EXPECT_FALSE(m_fields.ValidateEntries(*m_grid));
    // One box, with the field's title as its caption. The current cell then moves to the value
    // cell of row 2, where the user has to type.
    EXPECT_EQ(boxes.boxes(), QStringList { QStringLiteral("error:Name|A value is required for this field.") });
    EXPECT_EQ(m_grid->CurrentCell(), QPoint(2, 2));
    m_fields.SetValues(*m_grid, { QStringLiteral("AA") }, { QStringLiteral("filled") });
    EXPECT_TRUE(m_fields.ValidateEntries(*m_grid));
    // Disabled first and emptied afterwards, so that the next check meets a value it would
    // otherwise refuse.
    m_fields.EnableField(QStringLiteral("AA"), { m_grid.get() }, false);
    m_fields.SetValues(*m_grid, { QStringLiteral("AA") }, { QString() });
    EXPECT_TRUE(m_fields.ValidateEntries(*m_grid)) << "a disabled field is not checked";
    EXPECT_TRUE(m_grid->Model().Core().CellStyle(2, 1)->readOnly.value_or(false));
    m_fields.EnableField(QStringLiteral("AA"), { m_grid.get() }, true);
    // The fallback is true here, so enabling has to leave an explicit "not read-only" in the cell;
    // a style that was merely unset would fail.
    EXPECT_FALSE(m_grid->Model().Core().CellStyle(2, 2)->readOnly.value_or(true));
}

TEST_F(PlainInputFieldGridTest, ChoicesAreReplacedOrAddedTo)
{
    CInputField list = Field("LI", 2, "List");
    list.SetListValues(QStringLiteral("one"));
    m_fields.Build(*m_grid, { list });
    // The last argument chooses between adding (true) and replacing (false). New choices are
    // separated by line breaks, unlike the backslashes of SetListValues.
    m_fields.SetChoices(*m_grid, QStringLiteral("LI"), QStringLiteral("two"), true);
    EXPECT_EQ(m_grid->Model().Core().CellStyle(1, 2)->choiceList, QStringLiteral("one\ntwo"));
    m_fields.SetChoices(*m_grid, QStringLiteral("LI"), QStringLiteral("x\ny"), false);
    EXPECT_EQ(m_grid->Model().Core().CellStyle(1, 2)->choiceList, QStringLiteral("x\ny"));
    // A code without a field must be ignored; the test asks no more than that the call returns.
    m_fields.SetChoices(*m_grid, QStringLiteral("ZZ"), QStringLiteral("none"), false);
}

} // namespace plain_input_field_grid_test
} // namespace tw::grid::test
