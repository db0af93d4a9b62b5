// The "Enable" dialog of a menu option, offscreen: what it shows for the
// choice and condition it is given, its enabling, and the choice and
// condition text it hands back.

#include "console/shell/ui/CEnableConditionDlg.h"

#include "console/shell/CMenuApply.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MnemonicAudit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::shell {
namespace enable_condition_dlg_test {

using Dlg = CEnableConditionDlg;

// The labels of the radio buttons; a label's index is the choice number that the dialog takes and
// returns.
const QStringList kChoices { QStringLiteral("Always"), QStringLiteral("1 entry selected"),
    QStringLiteral("1 or more entries selected"), QStringLiteral("Never - menu entry is hidden") };
// Runs parallel to kTitles: the entries at one index make a field item such as "SV (Agent)", while
// the condition text gets only the code.
const QStringList kCodes { QStringLiteral("SV"), QStringLiteral("ST"), QStringLiteral("NA") };
const QStringList kTitles { QStringLiteral("Agent"), QStringLiteral("State"), QStringLiteral("Name") };

class EnableConditionDlgTest : public ::testing::Test {
protected:
    // Uses show() and not exec(), so no nested event loop blocks the test. The caller owns the
    // dialog and can still read its results after OK has closed it.
    std::unique_ptr<Dlg> open(int choice, const QString& condition, bool checksAllowed = true)
    {
        auto dialog = std::make_unique<Dlg>(nullptr, kChoices, kCodes, kTitles, choice, condition, checksAllowed);
        dialog->show();
        return dialog;
    }
    // The dialog's controls carry their id in decimal as object name. The result is null unless a
    // child has both that name and the type T, so T has to be the control's class or a base of it.
    template <typename T> static T* control(const Dlg& dialog, int id)
    {
        return dialog.findChild<T*>(QString::number(id));
    }
    // A click runs the dialog's own handling of OK, which a direct call of accept() could bypass.
    static void ok(Dlg& dialog) { control<QPushButton>(dialog, Dlg::IDOK)->click(); }
    // The field controls' enabling, which all follow one rule.
    static bool fieldsEnabled(const Dlg& dialog)
    {
        // The field box is the reference and the other controls have to agree with it, so false
        // means that the whole group is off.
        const bool field = control<QWidget>(dialog, Dlg::IDC_FIELD)->isEnabled();
        for (int id : { Dlg::IDC_FIELD_LABEL, Dlg::IDC_OPERATOR, Dlg::IDC_VALUE_LABEL, Dlg::IDC_VALUE, Dlg::IDC_LIST })
            EXPECT_EQ(control<QWidget>(dialog, id)->isEnabled(), field) << id;
        return field;
    }
};

TEST_F(EnableConditionDlgTest, ShowsTheCallersLabelsAndFields)
{
    const auto dialog = open(0, {});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Enable"));
    // The audit returns its faults as text, so an empty text is a pass and a failure prints what
    // is wrong.
    EXPECT_EQ(tw::ui::test::AccessibleFaults(*dialog), "") << "the Field and Value labels name their fields";
    const int ids[] = { Dlg::IDC_CHOICE_1, Dlg::IDC_CHOICE_2, Dlg::IDC_CHOICE_3, Dlg::IDC_CHOICE_4 };
    // Dlg::kChoices is the number of buttons, not the list of labels with the same name above. It
    // must not exceed the size of ids.
    for (int i = 0; i < Dlg::kChoices; ++i)
        EXPECT_EQ(control<QRadioButton>(*dialog, ids[i])->text(), kChoices.at(i));
    EXPECT_TRUE(control<QRadioButton>(*dialog, Dlg::IDC_CHOICE_1)->isChecked());
    auto* fields = control<QComboBox>(*dialog, Dlg::IDC_FIELD);
    ASSERT_EQ(fields->count(), 3);
    EXPECT_EQ(fields->itemText(0), QStringLiteral("SV (Agent)"));
    EXPECT_EQ(fields->itemText(2), QStringLiteral("NA (Name)"));
    EXPECT_EQ(fields->currentIndex(), 0);
    auto* op = control<QComboBox>(*dialog, Dlg::IDC_OPERATOR);
    EXPECT_EQ(op->itemText(0), QStringLiteral("Contains"));
    EXPECT_EQ(op->itemText(1), QStringLiteral("Equals"));
    EXPECT_EQ(op->currentIndex(), 0);
    // The first choice leaves the whole additional check off.
    EXPECT_FALSE(control<QCheckBox>(*dialog, Dlg::IDC_CHECKS)->isEnabled());
    EXPECT_FALSE(fieldsEnabled(*dialog));
}

// "ST|Running;Stopped" splits into the code ST, the sign | and the value. ST is the field at index
// 1, and | means Equals with the list box checked, the semicolon parting the list's entries.
TEST_F(EnableConditionDlgTest, ShowsTheConditionItIsGiven)
{
    const auto dialog = open(2, QStringLiteral("ST|Running;Stopped"));
    EXPECT_TRUE(control<QRadioButton>(*dialog, Dlg::IDC_CHOICE_3)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*dialog, Dlg::IDC_CHECKS)->isChecked());
    EXPECT_EQ(control<QComboBox>(*dialog, Dlg::IDC_FIELD)->currentIndex(), 1);
    EXPECT_EQ(control<QComboBox>(*dialog, Dlg::IDC_OPERATOR)->currentIndex(), int(Dlg::kEquals));
    EXPECT_EQ(control<QLineEdit>(*dialog, Dlg::IDC_VALUE)->text(), QStringLiteral("Running;Stopped"));
    EXPECT_TRUE(control<QCheckBox>(*dialog, Dlg::IDC_LIST)->isChecked());
    EXPECT_TRUE(fieldsEnabled(*dialog));
    // Unchanged, OK gives the same text back.
    ok(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetChoice(), 2);
    EXPECT_EQ(dialog->GetConditionText(), QStringLiteral("ST|Running;Stopped"));
}

TEST_F(EnableConditionDlgTest, TheKeyboardStartsOnTheChoiceAndRunsDownToOkAndCancel)
{
    // With a condition given, the field controls are enabled and take part in the tab order; a
    // disabled control would be left out of it.
    const auto dialog = open(2, QStringLiteral("ST|Running;Stopped"));
    ASSERT_TRUE(tw::ui::test::OpenForKeyboard(*dialog));
    EXPECT_EQ(tw::ui::test::FocusFaults(*dialog), "");
    EXPECT_EQ(tw::ui::test::MnemonicFaults(*dialog), "");
    EXPECT_EQ(tw::ui::test::DefaultButtonText(*dialog), QStringLiteral("OK"));
}

// "st" does not match "ST (State)", so the index stays 0 and OK writes that field's code: "st=Up"
// goes in and "SV=Up" comes out. Operator and value are still taken from the given text.
TEST_F(EnableConditionDlgTest, AnUnknownCodeKeepsTheFirstField)
{
    // The code is compared case-sensitively with the start of the items.
    const auto dialog = open(1, QStringLiteral("st=Up"));
    EXPECT_EQ(control<QComboBox>(*dialog, Dlg::IDC_FIELD)->currentIndex(), 0);
    ok(*dialog);
    EXPECT_EQ(dialog->GetConditionText(), QStringLiteral("SV=Up"));
}

// The operator and the list box together choose the sign between code and value: Equals gives =
// or, for a list, |, and Contains gives * or, for a list, ~.
TEST_F(EnableConditionDlgTest, BuildsTheConditionFromTheControls)
{
    struct Case {
        // An index into kCodes, so 1 is ST.
        int field;
        int op;
        const char* value;
        bool list;
        const char* text;
    };
    const Case cases[] = {
        { 1, Dlg::kEquals, "Running", false, "ST=Running" },
        { 2, Dlg::kContains, "Web;Mail", true, "NA~Web;Mail" },
        { 0, Dlg::kContains, "Prod", false, "SV*Prod" },
        { 0, Dlg::kEquals, "a;b", true, "SV|a;b" },
    };
    for (const Case& c : cases) {
        // Each row gets a new dialog, so nothing is left over from the row before. Choice 1
        // permits the additional check, but without a condition it starts unchecked and the field
        // controls are off.
        const auto dialog = open(1, {});
        EXPECT_TRUE(control<QCheckBox>(*dialog, Dlg::IDC_CHECKS)->isEnabled());
        EXPECT_FALSE(fieldsEnabled(*dialog));
        // Has to come before the typing, since a disabled line edit ignores keys.
        control<QCheckBox>(*dialog, Dlg::IDC_CHECKS)->click();
        EXPECT_TRUE(fieldsEnabled(*dialog));
        control<QComboBox>(*dialog, Dlg::IDC_FIELD)->setCurrentIndex(c.field);
        control<QComboBox>(*dialog, Dlg::IDC_OPERATOR)->setCurrentIndex(c.op);
        QTest::keyClicks(control<QLineEdit>(*dialog, Dlg::IDC_VALUE), QString::fromLatin1(c.value));
        control<QCheckBox>(*dialog, Dlg::IDC_LIST)->setChecked(c.list);
        ok(*dialog);
        EXPECT_EQ(dialog->GetChoice(), 1) << c.text;
        EXPECT_EQ(dialog->GetConditionText(), QString::fromLatin1(c.text));
    }
}

// An empty value is not the same as no condition: code and sign are still written, with nothing
// behind them.
TEST_F(EnableConditionDlgTest, AnEmptyValueKeepsItsFieldAndOperator)
{
    const auto dialog = open(1, {});
    control<QCheckBox>(*dialog, Dlg::IDC_CHECKS)->click();
    control<QComboBox>(*dialog, Dlg::IDC_FIELD)->setCurrentIndex(1);
    control<QComboBox>(*dialog, Dlg::IDC_OPERATOR)->setCurrentIndex(Dlg::kEquals);
    ok(*dialog);
    const QString stored = dialog->GetConditionText();
    EXPECT_EQ(stored, QStringLiteral("ST="));

    // Read back, the condition still asks for an empty state.
    const CMenuApply condition(stored);
    // "ST=" is a comparison with the empty text, so it matches an empty state and rejects
    // "Running". If the dialog returned an empty text instead, that condition would be lost.
    EXPECT_TRUE(condition.Matches(QString()));
    EXPECT_FALSE(condition.Matches(QStringLiteral("Running")));
    const auto reopened = open(1, stored);
    EXPECT_EQ(control<QComboBox>(*reopened, Dlg::IDC_FIELD)->currentIndex(), 1);
    EXPECT_EQ(control<QComboBox>(*reopened, Dlg::IDC_OPERATOR)->currentIndex(), int(Dlg::kEquals));
    ok(*reopened);
    EXPECT_EQ(reopened->GetConditionText(), stored);
}

// Choice 0 has no additional check. The controls are only disabled by the click and not emptied by
// the test, yet the text handed back has to be empty.
TEST_F(EnableConditionDlgTest, TheFirstChoiceDropsTheCondition)
{
    const auto dialog = open(1, QStringLiteral("ST=Running"));
    EXPECT_TRUE(fieldsEnabled(*dialog));
    control<QRadioButton>(*dialog, Dlg::IDC_CHOICE_1)->click();
    EXPECT_FALSE(control<QCheckBox>(*dialog, Dlg::IDC_CHECKS)->isEnabled());
    EXPECT_FALSE(fieldsEnabled(*dialog));
    ok(*dialog);
    EXPECT_EQ(dialog->GetChoice(), 0);
    EXPECT_TRUE(dialog->GetConditionText().isEmpty());
}

// Here the choice stays at 3 and the check box alone decides that the condition goes.
TEST_F(EnableConditionDlgTest, UncheckingTheAdditionalCheckDropsTheCondition)
{
    const auto dialog = open(3, QStringLiteral("NA*web"));
    control<QCheckBox>(*dialog, Dlg::IDC_CHECKS)->click();
    EXPECT_FALSE(fieldsEnabled(*dialog));
    ok(*dialog);
    EXPECT_EQ(dialog->GetChoice(), 3);
    EXPECT_TRUE(dialog->GetConditionText().isEmpty());
}

TEST_F(EnableConditionDlgTest, WithoutChecksAllowedANewCheckCannotBeSet)
{
    const auto dialog = open(1, {}, false);
    EXPECT_FALSE(control<QCheckBox>(*dialog, Dlg::IDC_CHECKS)->isEnabled());
    EXPECT_FALSE(fieldsEnabled(*dialog));
    ok(*dialog);
    EXPECT_TRUE(dialog->GetConditionText().isEmpty());

    // A condition the option already has is shown and kept.
    const auto kept = open(1, QStringLiteral("SV=host1"), false);
    EXPECT_FALSE(control<QCheckBox>(*kept, Dlg::IDC_CHECKS)->isEnabled());
    // The field controls follow the check mark and not the enabling of the check box: the box is
    // disabled but checked, so the existing condition can still be edited.
    EXPECT_TRUE(fieldsEnabled(*kept));
    ok(*kept);
    EXPECT_EQ(kept->GetConditionText(), QStringLiteral("SV=host1"));
}

// The getters return what was last accepted, not the present state of the controls. The click
// selects the first choice, but after Cancel GetChoice still gives 2.
TEST_F(EnableConditionDlgTest, CancelLeavesTheChoiceAndCondition)
{
    const auto dialog = open(2, QStringLiteral("ST=Up"));
    control<QRadioButton>(*dialog, Dlg::IDC_CHOICE_1)->click();
    control<QPushButton>(*dialog, Dlg::IDCANCEL)->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->GetChoice(), 2);
    EXPECT_EQ(dialog->GetConditionText(), QStringLiteral("ST=Up"));
}

} // namespace enable_condition_dlg_test
} // namespace tw::shell
