/*
 * Opens the criterion dialog on a prepared criterion, changes its fields by control id, presses OK
 * and compares the criterion the dialog returns. The tests cover how stored values are shown, how
 * entries are normalised or refused, and which fields follow the chosen value type and display
 * type. Message boxes are recorded in the fixture instead of being answered by hand, so a refusal
 * can be checked by its text. One custom display with the columns Name and Size supplies the
 * column titles offered for custom displays.
 */
#include "console/alarms/ui/CCriteriaDlg.h"

#include "console/core/tests/RecordedBoxes.h"
#include "console/customdisplay/CusDspList.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/scripts/IncludeResolver.h"
#include "console/ui/tests/AccessibleAudit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace criteria_dlg_test {

using Dlg = CCriteriaDlg;

class CCriteriaDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        customdisplay::CCusDspDef disks = display::test::MakeDefinition({ { "NA", "Name" }, { "SZ", "Size" } });
        m_displays.Add(disks);
    }
    std::unique_ptr<Dlg> Open(const CCriterion& criterion, bool simpleUi = false)
    {
        auto dialog = std::make_unique<Dlg>(nullptr, criterion, simpleUi, QList { &m_displays }, m_boxes);
        dialog->show();
        // Delivers the events the dialog has posted while opening, so tests start from its settled
        // state.
        QCoreApplication::sendPostedEvents();
        return dialog;
    }
    // Controls are named by their decimal id. findChild returns null when no child of the
    // requested class has that name, so the class must fit the control.
    template <class Control> static Control* Get(const Dlg& dialog, int id)
    {
        return dialog.findChild<Control*>(QString::number(id));
    }
    static bool OkEnabled(const Dlg& dialog) { return Get<QPushButton>(dialog, Dlg::IDOK)->isEnabled(); }
    // Presses OK; true when the dialog closed with it.
    static bool PressOk(Dlg& dialog)
    {
        // Pending updates are delivered first so that the OK button's enabled state is current.
        // Clicking a disabled button does nothing, so false covers both a disabled OK and an entry
        // the dialog refused.
        QCoreApplication::sendPostedEvents();
        Get<QPushButton>(dialog, Dlg::IDOK)->click();
        return dialog.result() == QDialog::Accepted;
    }
    // Dates are stored as a count of seconds in text form, which the dialog splits into an amount
    // and a unit.
    static CCriterion DateCriterion(const QString& seconds)
    {
        CCriterion criterion;
        criterion.SetValueType(kValueDate).SetMatch(kMatchBeforeByMore).SetColumnTitle(QStringLiteral("Started"));
        criterion.SetValue(seconds);
        return criterion;
    }

    // The order of these members matters: each of the next three is built from ones declared above
    // it, and they are destroyed in reverse, so the display list goes before the resolver and
    // services it was given.
    definitions::test::FixedServices m_fixed;
    definitions::CIncludeFiles m_includes { m_fixed.Services() };
    scripts::CIncludeResolver m_resolver { m_includes };
    customdisplay::CCusDspList m_displays { m_fixed.Services(), m_resolver };
    // Collects each message as "title|text" for the whole test, across the dialogs it opens.
    tw::test::RecordedBoxes m_boxes;
};

TEST_F(CCriteriaDlgTest, EachFieldIsNamedByTheLabelBesideOrAboveIt)
{
    auto dialog = Open(CCriterion());
    EXPECT_EQ(tw::ui::test::AccessibleFaults(*dialog), "");
    // A screen reader names a field by its accessible name, else by the
    // label whose buddy it is.
    const auto spoken = [&dialog](int id) {
        const QWidget* field = Get<QWidget>(*dialog, id);
        if (!field->accessibleName().isEmpty())
            return field->accessibleName();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->buddy() == field)
                return label->text();
        return QString();
    };
    // The amount and its unit are both expected to be spoken as "Value:". A QLabel has a single
    // buddy, so one label cannot name both that way, and a control without a buddy needs an
    // accessible name.
    const std::pair<int, const char*> names[] = { { Dlg::IDC_DISPLAY_TYPE, "Display type:" },
        { Dlg::IDC_COLUMN_TITLE, "Column title:" }, { Dlg::IDC_TITLE_MATCH, "Title match:" },
        { Dlg::IDC_TEXT_MATCH, "Match:" }, { Dlg::IDC_TEXT_VALUE, "Value:" }, { Dlg::IDC_NUMBER_MATCH, "Match:" },
        { Dlg::IDC_NUMBER_VALUE, "Value:" }, { Dlg::IDC_DATE_MATCH, "Match:" }, { Dlg::IDC_AMOUNT, "Value:" },
        { Dlg::IDC_UNIT, "Value:" } };
    for (const auto& [id, name] : names)
        EXPECT_EQ(spoken(id).toStdString(), name) << id;
}

TEST_F(CCriteriaDlgTest, DatesOpenInTheLargestUnitAndStoreAtLeastOneUnit)
{
    struct Case {
        const char* stored;
        const char* amount;
        const char* unit;
        const char* entered;
        const char* saved;
    };
    // 0 opens as 0 years and stores one 52-week year; 99999 years need more
    // than 32 bits.
    for (const Case& c : { Case { "7200", "2", "hours", "2", "7200" }, Case { "90", "90", "seconds", "90", "90" },
             Case { "604800", "1", "weeks", "1", "604800" }, Case { "0", "0", "years", "0", "31449600" },
             Case { "3600", "1", "hours", "99999", "359996400" },
             Case { "0", "0", "years", "99999", "3144928550400" } }) {
        // The dialog picks the largest unit that divides the seconds evenly: 7200 opens as 2 hours
        // and 604800 as 1 week, while 90 is no whole number of minutes and stays in seconds.
        auto dialog = Open(DateCriterion(QString::fromLatin1(c.stored)));
        EXPECT_TRUE(Get<QRadioButton>(*dialog, Dlg::IDC_DATE)->isChecked()) << c.stored;
        EXPECT_EQ(Get<QLineEdit>(*dialog, Dlg::IDC_AMOUNT)->text(), QLatin1StringView(c.amount)) << c.stored;
        EXPECT_EQ(Get<QComboBox>(*dialog, Dlg::IDC_UNIT)->currentText(), QLatin1StringView(c.unit)) << c.stored;
        // Just the amount is retyped, so the unit chosen on opening decides the result: 3600 opens
        // in hours, and 99999 entered there gives 99999 * 3600 = 359996400.
        Get<QLineEdit>(*dialog, Dlg::IDC_AMOUNT)->setText(QLatin1StringView(c.entered));
        ASSERT_TRUE(PressOk(*dialog)) << c.stored;
        EXPECT_EQ(dialog->GetCriterion().GetValue(), QLatin1StringView(c.saved)) << c.stored;
        EXPECT_EQ(dialog->GetCriterion().GetValueType(), kValueDate);
        EXPECT_EQ(dialog->GetCriterion().GetMatch(), kMatchBeforeByMore);
    }
}

TEST_F(CCriteriaDlgTest, ZeroMinutesStoreOneMinute)
{
    // 120 seconds open as 2 minutes. A zero is then raised to one of the shown unit, giving 60,
    // not one second and not a year as for a stored 0.
    auto dialog = Open(DateCriterion(QStringLiteral("120")));
    ASSERT_EQ(Get<QComboBox>(*dialog, Dlg::IDC_UNIT)->currentText(), QStringLiteral("minutes"));
    Get<QLineEdit>(*dialog, Dlg::IDC_AMOUNT)->setText(QStringLiteral("0"));
    ASSERT_TRUE(PressOk(*dialog));
    EXPECT_EQ(dialog->GetCriterion().GetValue(), QStringLiteral("60"));
}

TEST_F(CCriteriaDlgTest, AnAmountOutOfRangeIsRefusedAndTheDialogStays)
{
    // The first two are integers outside the range and the third is no integer, which gives a
    // different message. The field must also take six characters: cut to five, "100000" would read
    // 10000 and pass.
    for (const char* entered : { "100000", "-1", "ten" }) {
        auto dialog = Open(DateCriterion(QStringLiteral("60")));
        Get<QLineEdit>(*dialog, Dlg::IDC_AMOUNT)->setText(QLatin1StringView(entered));
        EXPECT_FALSE(PressOk(*dialog)) << entered;
        EXPECT_TRUE(dialog->isVisible()) << entered;
        // A refused OK leaves the criterion as it was, so a later cancel or a corrected entry
        // starts from the stored value.
        EXPECT_EQ(dialog->GetCriterion().GetValue(), QStringLiteral("60")) << entered;
    }
    // The fixture keeps the boxes of the three dialogs in order, one for each refused entry.
    EXPECT_EQ(m_boxes.boxes(),
        (QStringList { QStringLiteral("Criteria|Please enter an integer between 0 and 99999."),
            QStringLiteral("Criteria|Please enter an integer between 0 and 99999."),
            QStringLiteral("Criteria|Please enter an integer.") }));
}

TEST_F(CCriteriaDlgTest, ListValuesAreStoredWithTheirItemsTrimmed)
{
    // Spaces around items are dropped. An empty item in the middle stays, so "a;;b" is unchanged,
    // but the empty one after a final semicolon goes, so "a;b;" becomes "a;b".
    for (const auto& [entered, stored] :
        { std::pair { " a ; b ;c ", "a;b;c" }, std::pair { "a;;b", "a;;b" }, std::pair { "a;b;", "a;b" } }) {
        CCriterion criterion;
        criterion.SetColumnTitle(QStringLiteral("Name"));
        auto dialog = Open(criterion);
        Get<QLineEdit>(*dialog, Dlg::IDC_TEXT_VALUE)->setText(QLatin1StringView(entered));
        Get<QCheckBox>(*dialog, Dlg::IDC_LIST)->setChecked(true);
        ASSERT_TRUE(PressOk(*dialog)) << entered;
        EXPECT_EQ(dialog->GetCriterion().GetValue(), QLatin1StringView(stored)) << entered;
        EXPECT_TRUE(dialog->GetCriterion().IsValueList());
    }
}

// A stored number value longer than the field takes (a list of the values
// of several entries, or a long number) is shown whole, so that OK after
// another change stores it as it was rather than its first characters.
TEST_F(CCriteriaDlgTest, AStoredNumberValueLongerThanTheFieldIsShownAndStoredWhole)
{
    // The two values are 15 and 13 characters long, above the limit of 10 that the field has for
    // short values.
    for (const auto& [value, list] : { std::pair { "100;200;300;400", true }, std::pair { "-123456789012", false } }) {
        CCriterion criterion;
        criterion.SetValueType(kValueNumber).SetMatch(kMatchEquals).SetColumnTitle(QStringLiteral("Size"));
        criterion.SetValue(QLatin1StringView(value));
        criterion.SetValueList(list);
        auto dialog = Open(criterion);
        EXPECT_EQ(Get<QLineEdit>(*dialog, Dlg::IDC_NUMBER_VALUE)->text(), QLatin1StringView(value));
        auto* match = Get<QComboBox>(*dialog, Dlg::IDC_NUMBER_MATCH);
        // The row is found by its match value, not its position. Changing the match makes this an
        // edit of another field, with the number left untouched.
        match->setCurrentIndex(match->findData(kMatchGreater));
        ASSERT_TRUE(PressOk(*dialog)) << value;
        EXPECT_EQ(dialog->GetCriterion().GetMatch(), quint32(kMatchGreater)) << value;
        EXPECT_EQ(dialog->GetCriterion().GetValue(), QLatin1StringView(value));
    }
}

TEST_F(CCriteriaDlgTest, TimeAndDateKeepsTheListMarkButStoresNoList)
{
    CCriterion criterion;
    // The value type is left at its default, which opens as text with the list box available.
    criterion.SetColumnTitle(QStringLiteral("Name")).SetValueList(true).SetEnabled(true);
    auto dialog = Open(criterion);
    auto* list = Get<QCheckBox>(*dialog, Dlg::IDC_LIST);
    ASSERT_TRUE(list->isChecked() && list->isEnabled());
    // Dates take no list, so the box is disabled but its tick is kept. That way switching back
    // would find the earlier choice, while a save as a date must ignore the tick.
    Get<QRadioButton>(*dialog, Dlg::IDC_DATE)->click();
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(list->isChecked());
    EXPECT_FALSE(Get<QComboBox>(*dialog, Dlg::IDC_TEXT_MATCH)->isEnabled());
    EXPECT_TRUE(Get<QComboBox>(*dialog, Dlg::IDC_DATE_MATCH)->isEnabled());
    ASSERT_TRUE(PressOk(*dialog));
    EXPECT_EQ(dialog->GetCriterion().GetValueType(), kValueDate);
    EXPECT_FALSE(dialog->GetCriterion().IsValueList());
    // The test touches no field for the enabled flag, so it has to pass through the dialog
    // unchanged.
    EXPECT_TRUE(dialog->GetCriterion().IsEnabled());
}

TEST_F(CCriteriaDlgTest, ABlankColumnTitleKeepsOkDisabled)
{
    CCriterion criterion;
    criterion.SetColumnTitle(QStringLiteral("Name"));
    auto dialog = Open(criterion);
    EXPECT_TRUE(OkEnabled(*dialog));
    auto* title = Get<QComboBox>(*dialog, Dlg::IDC_COLUMN_TITLE);
    title->setEditText(QStringLiteral("   "));
    EXPECT_FALSE(OkEnabled(*dialog));
    // Spaces alone count as blank, and the click has no effect because OK is disabled.
    EXPECT_FALSE(PressOk(*dialog));
    title->setEditText(QString());
    EXPECT_FALSE(OkEnabled(*dialog));
    title->setEditText(QStringLiteral(" Free text "));
    EXPECT_TRUE(OkEnabled(*dialog));
    ASSERT_TRUE(PressOk(*dialog));
    // Trimming serves the blank check alone: the title is stored with its outer spaces.
    EXPECT_EQ(dialog->GetCriterion().GetColumnTitle(), QStringLiteral(" Free text "));
}

TEST_F(CCriteriaDlgTest, AColumnTitleTypedInPartIsStoredAsTyped)
{
    CCriterion criterion;
    criterion.SetDisplayType(2).SetColumnTitle(QStringLiteral("Size")).SetExactTitle(false);
    auto dialog = Open(criterion);
    auto* title = Get<QComboBox>(*dialog, Dlg::IDC_COLUMN_TITLE);
    ASSERT_NE(title->findText(QStringLiteral("Name")), -1);
    dialog->activateWindow();
    // QLineEdit connects its completer when it gains focus. Without an active window and a focused
    // title, the keys below would not exercise completion and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    title->setFocus();
    title->lineEdit()->selectAll();
    // An editable QComboBox by default completes typing from its items regardless of case, so "na"
    // would turn into the offered "Name" and the stored criterion would match fewer titles.
    QTest::keyClicks(title->lineEdit(), QStringLiteral("na"));
    EXPECT_EQ(title->currentText(), QStringLiteral("na")) << "a title containing na, not the offered Name";
    ASSERT_TRUE(PressOk(*dialog));
    EXPECT_EQ(dialog->GetCriterion().GetColumnTitle(), QStringLiteral("na"));
}

TEST_F(CCriteriaDlgTest, TheDisplayTypesAndTheirColumnTitlesAreOffered)
{
    CCriterion criterion;
    criterion.SetDisplayType(2).SetColumnTitle(QStringLiteral("Size")).SetExactTitle(false);
    auto dialog = Open(criterion);
    auto* types = Get<QComboBox>(*dialog, Dlg::IDC_DISPLAY_TYPE);
    ASSERT_EQ(types->count(), 8);
    EXPECT_EQ(types->itemText(0), QStringLiteral("File Security Explorer"));
    EXPECT_EQ(types->currentText(), QStringLiteral("Custom"));
    auto* titles = Get<QComboBox>(*dialog, Dlg::IDC_COLUMN_TITLE);
    EXPECT_NE(titles->findText(QStringLiteral("Name")), -1);
    EXPECT_EQ(titles->currentText(), QStringLiteral("Size"));
    EXPECT_EQ(Get<QComboBox>(*dialog, Dlg::IDC_TITLE_MATCH)->currentText(), QStringLiteral("Contains"));
    // Item data holds the display type as quint32, so the row is looked up with the same type.
    // Posted events are then delivered before the titles are read.
    types->setCurrentIndex(types->findData(quint32(1)));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(titles->findText(QStringLiteral("Size")), -1);
    ASSERT_TRUE(PressOk(*dialog));
    EXPECT_EQ(dialog->GetCriterion().GetDisplayType(), 1U);
    // Size is not offered for type 1, so the first title of the new list takes its place. The
    // "Contains" choice is separate from the title and survives the change.
    EXPECT_EQ(dialog->GetCriterion().GetColumnTitle(), titles->itemText(0));
    EXPECT_FALSE(dialog->GetCriterion().IsExactTitle());
}

TEST_F(CCriteriaDlgTest, TheSimpleInterfaceOffersOnlyCustomDisplays)
{
    CCriterion criterion;
    criterion.SetDisplayType(0).SetColumnTitle(QStringLiteral("Name"));
    auto dialog = Open(criterion, true);
    auto* types = Get<QComboBox>(*dialog, Dlg::IDC_DISPLAY_TYPE);
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->currentText(), QStringLiteral("Custom"));
    ASSERT_TRUE(PressOk(*dialog));
    // Type 0 is not offered here, so the dialog falls back to its one entry and OK stores type 2
    // in place of the 0 it was given.
    EXPECT_EQ(dialog->GetCriterion().GetDisplayType(), 2U);
}

TEST_F(CCriteriaDlgTest, AMatchOfAnotherValueTypeOpensAsTheFirstMatch)
{
    CCriterion criterion;
    // kMatchLess is no text match. The dialog shows the first entry, "Exact", and OK stores
    // kMatchEquals, so the criterion changes even though nobody edited it.
    criterion.SetColumnTitle(QStringLiteral("Name")).SetMatch(kMatchLess);
    auto dialog = Open(criterion);
    EXPECT_EQ(Get<QComboBox>(*dialog, Dlg::IDC_TEXT_MATCH)->currentText(), QStringLiteral("Exact"));
    ASSERT_TRUE(PressOk(*dialog));
    EXPECT_EQ(dialog->GetCriterion().GetMatch(), kMatchEquals);

    // With the number type the match fits and is kept, which shows that the fallback depends on
    // the value type.
    criterion.SetValueType(kValueNumber).SetMatch(kMatchLessOrEqual).SetValue(QStringLiteral("-5"));
    auto numbers = Open(criterion);
    EXPECT_EQ(
        Get<QComboBox>(*numbers, Dlg::IDC_NUMBER_MATCH)->currentText(), QStringLiteral("Less than or equal to(<=)"));
    // This is the normal limit; a short value such as "-5" does not widen the field.
    EXPECT_EQ(Get<QLineEdit>(*numbers, Dlg::IDC_NUMBER_VALUE)->maxLength(), 10);
    ASSERT_TRUE(PressOk(*numbers));
    EXPECT_EQ(numbers->GetCriterion().GetValue(), QStringLiteral("-5"));
    EXPECT_EQ(numbers->GetCriterion().GetMatch(), kMatchLessOrEqual);
}

} // namespace criteria_dlg_test
} // namespace tw::alarms
