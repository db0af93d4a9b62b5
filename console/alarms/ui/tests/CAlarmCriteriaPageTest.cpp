/*
 * Tests the wizard page that edits an alarm's fifty tests, each a list of criteria with two
 * options and a flags word. The page edits a working copy: showing another test first stores the
 * options of the one being left, and saving writes the copy into a definition passed in. Tests are
 * numbered from 0 in code and from 1 on screen. Button handlers are often called directly, with
 * message box answers queued beforehand, and the outcome is read from the working copy or from a
 * saved definition.
 */
#include "console/alarms/ui/CAlarmCriteriaPage.h"

#include "console/alarms/ui/CCriteriaDlg.h"
#include "console/alarms/ui/tests/AlarmWizardFixture.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTOutBarCtrl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_criteria_page_test {

using Page = CAlarmCriteriaPage;
using ui::test::OnNextModal;

// The helpers reduce a test's criteria to their column titles, so that order, copies and deletions
// can be compared as short lists.
class CAlarmCriteriaPageTest : public test::AlarmWizardFixture {
protected:
    // The setters return the criterion, which allows the chain. Apart from the title and the check
    // mark all criteria are alike, so tests tell them apart by title.
    static CCriterion Criterion(const QString& column, bool enabled = true)
    {
        CCriterion criterion;
        criterion.SetColumnTitle(column).SetEnabled(enabled).SetDisplayType(2).SetValue(QStringLiteral("x"));
        return criterion;
    }
    std::unique_ptr<Page> Open(const CAlarmDefinition& alarm) { return OpenPage<Page>(alarm); }
    static QString Shown(const Page& page, int id) { return Get<QComboBox>(page, id)->currentText(); }
    static QStringList Columns(const CAlarmDefinition& alarm, int test)
    {
        QStringList columns;
        for (const CCriterion& criterion : alarm.GetCriteria(test))
            columns.append(criterion.GetColumnTitle());
        return columns;
    }
    // Clears the selection first, so afterwards exactly the given rows are selected, whatever was
    // selected before.
    static void SelectRows(Page& page, std::initializer_list<int> rows)
    {
        page.List()->DeselectAll();
        for (const int row : rows)
            page.List()->SelectItem(row, true);
    }
    // Nothing is selected, Delete is off, and a Delete answered Yes leaves
    // the test's criteria as they are.
    void ExpectNothingToDelete(Page& page, int test)
    {
        EXPECT_TRUE(page.List()->selectionModel()->selectedRows().isEmpty());
        EXPECT_FALSE(Get<QPushButton>(page, Page::IDC_DELETE)->isEnabled());
        const QStringList before = Columns(page.Working(), test);
        // Yes is queued so that a deletion, if one were attempted, would go through and be seen in
        // the comparison. OnDelete is called directly because the disabled button would swallow a
        // click.
        m_boxes.Answer({ BoxAnswer::Yes });
        page.OnDelete();
        EXPECT_EQ(Columns(page.Working(), test), before);
    }
};

TEST_F(CAlarmCriteriaPageTest, TheTestBarHoldsFiftyTestsInFiveGroups)
{
    CAlarmDefinition alarm;
    // Test 12 lies in the second group of ten: 12 = 1 * 10 + 2, so it is item 2 of folder 1 and
    // reads "Test 13" on screen.
    alarm.AddCriterion(12, Criterion(QStringLiteral("Disk")));
    const auto page = Open(alarm);
    ui::CMyXTOutBarCtrl& bar = *page->TestBar();
    ASSERT_EQ(bar.GetFolderCount(), 5);
    EXPECT_EQ(bar.GetFolderText(0), QStringLiteral("1 - 10"));
    EXPECT_EQ(bar.GetFolderText(4), QStringLiteral("41 - 50"));
    EXPECT_EQ(bar.GetSelFolder(), 0);
    EXPECT_EQ(bar.GetItemText(9), QStringLiteral("Test 10"));
    EXPECT_EQ(bar.GetItemImage(1, 2), Page::kTestWithCriteria);
    EXPECT_EQ(bar.GetItemImage(1, 3), Page::kEmptyTest);
    EXPECT_EQ(Get<QLabel>(*page, Page::IDC_TEST_LABEL)->text(), QStringLiteral("Test 1"));
    // Opening a folder does not change the test shown; that takes the item click sent below. The
    // item's data holds the test's number counted from 0 over all folders, here 12.
    bar.SetSelFolder(1);
    EXPECT_EQ(bar.GetItemData(2), 12u);
    // Stands in for a mouse click on item 2 of the open folder.
    emit bar.Notify(ui::CGfxOutBarCtrl::OBN_ITEMCLICK, 2);
    EXPECT_EQ(page->CurrentTest(), 12);
    EXPECT_EQ(Get<QLabel>(*page, Page::IDC_TEST_LABEL)->text(), QStringLiteral("Test 13"));
    EXPECT_EQ(page->List()->GetItemsToArray(2), QStringList { QStringLiteral("Disk (Exact)") });
}

// Row numbers and raise modes are different things: mode 7 is shown by row 5, and row 12 stores
// mode 4. Separators take up rows too, so adding or moving one shifts the rows after it but must
// not change the stored modes.
TEST_F(CAlarmCriteriaPageTest, TheRaiseModeRowsAndTheirSeparators)
{
    CAlarmDefinition alarm;
    alarm.SetRaiseMode(7);
    const auto page = Open(alarm);
    QComboBox& modes = *page->RaiseModes();
    ASSERT_EQ(modes.count(), 21);
    EXPECT_EQ(modes.currentIndex(), 5);
    EXPECT_EQ(modes.currentText(), QStringLiteral("Once per agent - if ANY entries do NOT match"));
    EXPECT_EQ(Get<QLabel>(*page, Page::IDC_DESCRIPTION)->text(),
        QStringLiteral("An alarm is raised once per agent if one or more of the entries on the server do NOT match "
                       "the criteria."));
    // Setting the index in code does not emit Qt's activated signal, as a user's choice would, so
    // the handler is called by hand after it.
    modes.setCurrentIndex(6);
    page->OnRaiseModeChosen(6);
    EXPECT_EQ(modes.currentIndex(), 5) << "a separator gives way to the row above";
    modes.setCurrentIndex(12);
    page->OnRaiseModeChosen(12);
    CAlarmDefinition saved;
    page->SaveDefinition(saved);
    EXPECT_EQ(saved.GetRaiseMode(), 4u);

    alarm.SetRaiseMode(99);
    EXPECT_EQ(Open(alarm)->RaiseModes()->currentIndex(), 0) << "a mode of no row leaves the first";
}

TEST_F(CAlarmCriteriaPageTest, ARaiseModeOfNoRowIsStoredAsLoadedUntilARowIsChosen)
{
    // Such a mode raises nothing; the first row it shows raises on each entry.
    for (const std::uint32_t mode : { 17U, 99U, 0xFFFFFFFFU }) {
        CAlarmDefinition alarm;
        alarm.SetRaiseMode(mode);
        const auto page = Open(alarm);
        // Saved without any choice made: the loaded number must come back and not the mode of the
        // first row, which is merely what the list shows. The largest value also proves that all
        // 32 bits survive.
        EXPECT_EQ(SavedBy(*page).GetRaiseMode(), mode);
        // An explicit choice ends the special treatment: row 2 stores its own mode, 1, in place of
        // the loaded number.
        page->RaiseModes()->setCurrentIndex(2);
        page->OnRaiseModeChosen(2);
        EXPECT_EQ(SavedBy(*page).GetRaiseMode(), 1U) << mode;
    }
}

TEST_F(CAlarmCriteriaPageTest, FlagsSelectTheMatchOptions)
{
    struct Row {
        std::uint32_t flags;
        const char* match;
        const char* anyAll;
    };
    // The bits are Do 2, Do not 4, All 8 and Any 16. So 10 is Do with All, and 20 is Do not with
    // Any. With both bits of a pair set, Do not wins in 6 (2 + 4) and All wins in 24 (8 + 16).
    // With neither set, the lists read Do and All, as for 0.
    const Row rows[] = { { 10, "Do", "All" }, { 20, "Do not", "Any" }, { 6, "Do not", "All" }, { 0, "Do", "All" },
        { 24, "Do", "All" } };
    for (const Row& row : rows) {
        CAlarmDefinition alarm;
        alarm.SetTestFlags(0, row.flags);
        const auto page = Open(alarm);
        EXPECT_EQ(Shown(*page, Page::IDC_MATCH), QLatin1StringView(row.match)) << row.flags;
        EXPECT_EQ(Shown(*page, Page::IDC_ANY_ALL), QLatin1StringView(row.anyAll)) << row.flags;
    }
}

// Moving to a test without criteria leaves both lists as they stand, so someone filling several
// tests in a row keeps the options last used. Those options become the empty test's own once it is
// left.
TEST_F(CAlarmCriteriaPageTest, AnEmptyTestKeepsTheOptionsShownAndStoresThem)
{
    CAlarmDefinition alarm;
    alarm.SetTestFlags(0, kTestDoNot | kTestAny);
    alarm.AddCriterion(0, Criterion(QStringLiteral("A")));
    const auto page = Open(alarm);
    page->ShowTest(1);
    EXPECT_EQ(Shown(*page, Page::IDC_MATCH), QStringLiteral("Do not"));
    EXPECT_EQ(Shown(*page, Page::IDC_ANY_ALL), QStringLiteral("Any"));
    // Leaving test 1 is what stores its options: Do not (4) plus Any (16) gives 20.
    page->ShowTest(0);
    EXPECT_EQ(page->Working().GetTestFlags(1), 20u);
    // Row 0 is "Do". Test 0 is still shown when the page is saved, so saving has to collect the
    // lists of the current test as well.
    Get<QComboBox>(*page, Page::IDC_MATCH)->setCurrentIndex(0);
    CAlarmDefinition saved;
    page->SaveDefinition(saved);
    EXPECT_EQ(saved.GetTestFlags(0), std::uint32_t(kTestDo | kTestAny));
    EXPECT_EQ(saved.GetTestFlags(1), 20u);
    EXPECT_EQ(Columns(saved, 0), QStringList { QStringLiteral("A") });
}

TEST_F(CAlarmCriteriaPageTest, TestsLeftAsLoadedKeepTheirFlags)
{
    // A pair with both bits or neither shows one choice; a test with
    // criteria whose options and criteria stay as they were keeps its word
    // (0 is never met, 6 is met both when all criteria match and when all
    // fail), whether it was shown or not.
    for (const std::uint32_t flags : { 0U, 2U, 6U, 14U, 26U, 30U }) {
        CAlarmDefinition alarm;
        for (const int test : { 0, 1, 2 }) {
            alarm.AddCriterion(test, Criterion(QStringLiteral("A")));
            alarm.SetTestFlags(test, flags);
        }
        const auto page = Open(alarm);
        // Tests 1 and 0 are shown and left again while test 2 is never opened, so both ways of
        // leaving a test unchanged are covered.
        page->ShowTest(1);
        page->ShowTest(0);
        const CAlarmDefinition saved = SavedBy(*page);
        for (const int test : { 0, 1, 2 })
            EXPECT_EQ(saved.GetTestFlags(test), flags) << flags << " test " << test;
    }
}

TEST_F(CAlarmCriteriaPageTest, AChangedTestStoresItsOptionsAsTheyRead)
{
    // Changing a list, or the test's criteria, stores one bit of each pair
    // as the lists read.
    CAlarmDefinition alarm;
    // All four bits are set in each, which the lists show as "Do not" and "All". Any rewrite of
    // the word is therefore visible, as it drops two of the bits.
    for (const int test : { 0, 1, 2 }) {
        alarm.AddCriterion(test, Criterion(QStringLiteral("A")));
        alarm.SetTestFlags(test, kTestDo | kTestDoNot | kTestAll | kTestAny);
    }
    // The first test without criteria, and so the target of the clone made from test 2.
    alarm.SetTestFlags(3, 0);
    const auto page = Open(alarm);
    // Test 0 changes through its list: "Do not" becomes "Do", while "All" is stored just as it
    // read.
    Get<QComboBox>(*page, Page::IDC_MATCH)->setCurrentIndex(0);
    page->ShowTest(1);
    // Test 1 changes through its criteria alone; its lists are not touched, yet its word is
    // reduced to the options shown.
    page->List()->SelectItem(0, true);
    page->OnCopy();
    page->ShowTest(2);
    m_boxes.Answer({ BoxAnswer::Yes });
    // Cloning reads test 2 without changing it, so that test keeps all four bits while its clone
    // stores just one of each pair.
    page->OnClone();
    ASSERT_EQ(page->CurrentTest(), 3);
    const CAlarmDefinition saved = SavedBy(*page);
    EXPECT_EQ(saved.GetTestFlags(0), std::uint32_t(kTestDo | kTestAll));
    EXPECT_EQ(saved.GetTestFlags(1), std::uint32_t(kTestDoNot | kTestAll));
    EXPECT_EQ(saved.GetTestFlags(2), std::uint32_t(kTestDo | kTestDoNot | kTestAll | kTestAny));
    EXPECT_EQ(saved.GetTestFlags(3), std::uint32_t(kTestDoNot | kTestAll)) << "the clone reads as its source";
}

TEST_F(CAlarmCriteriaPageTest, CloneCopiesTheCriteriaToTheFirstEmptyTest)
{
    CAlarmDefinition alarm;
    // Fills tests 0 to 48, which leaves 49 as the only place a clone can go.
    for (int test = 0; test < 49; ++test)
        alarm.AddCriterion(test, Criterion(QStringLiteral("T%1").arg(test + 1)));
    alarm.AddCriterion(2, Criterion(QStringLiteral("second")));
    // Flags set on the empty target before cloning. They are checked in the working copy right
    // after the clone, before anything is saved.
    alarm.SetTestFlags(49, kTestDoNot | kTestAll);
    const auto page = Open(alarm);
    page->ShowTest(2);
    m_boxes.Answer({ BoxAnswer::Yes });
    page->OnClone();
    // The question counts from 1: test 2 is called entry 3 and test 49 is called entry 50.
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("question:Clone|Clone test entry 3 to test entry 50 (currently empty) ?") });
    EXPECT_EQ(page->CurrentTest(), 49);
    EXPECT_EQ(Columns(page->Working(), 49), (QStringList { QStringLiteral("T3"), QStringLiteral("second") }));
    EXPECT_EQ(page->Working().GetTestFlags(49), std::uint32_t(kTestDoNot | kTestAll)) << "criteria, not flags";
    // Folder 4, item 9 is test 49 (4 * 10 + 9); its picture has to change as soon as it holds
    // criteria.
    EXPECT_EQ(page->TestBar()->GetItemImage(4, 9), Page::kTestWithCriteria);

    // The clone used up the last empty test, so a second attempt ends in an error box without
    // asking anything.
    m_boxes.Clear();
    page->OnClone();
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:Clone|There are no free test slots left - this test cannot be cloned.") });
}

TEST_F(CAlarmCriteriaPageTest, DeleteAsksAndRemovesTheChosenCriteria)
{
    CAlarmDefinition alarm;
    for (const char* column : { "1", "2", "3", "4", "5" })
        alarm.AddCriterion(0, Criterion(QString::fromLatin1(column)));
    const auto page = Open(alarm);
    EXPECT_TRUE(Get<QPushButton>(*page, Page::IDC_CLONE)->isEnabled());
    EXPECT_FALSE(Get<QPushButton>(*page, Page::IDC_DELETE)->isEnabled());
    // Two rows that are not neighbours, to test removal while indexes shift. Taking out row 1
    // first leaves 1, 3, 4, 5, where row 3 is now "5" and no longer "4". The expected 1, 3, 5
    // shows that each chosen criterion goes, and no other.
    SelectRows(*page, { 1, 3 });
    // Edit works on one criterion, so it is off while two are selected, whereas Delete accepts
    // several.
    EXPECT_FALSE(Get<QPushButton>(*page, Page::IDC_EDIT)->isEnabled());
    EXPECT_TRUE(Get<QPushButton>(*page, Page::IDC_DELETE)->isEnabled());
    // Answers are used in order: the first OnDelete is refused and keeps all five, the second is
    // confirmed. The selection has to outlive the refusal.
    m_boxes.Answer({ BoxAnswer::No, BoxAnswer::Yes });
    page->OnDelete();
    EXPECT_EQ(Columns(page->Working(), 0).size(), 5);
    page->OnDelete();
    EXPECT_EQ(m_boxes.boxes().value(1), QStringLiteral("question:Delete|Really delete these definitions ?"));
    EXPECT_EQ(
        Columns(page->Working(), 0), (QStringList { QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5") }));

    // The deleted rows leave no selection behind on the criteria that took
    // their places: a second Delete would remove what nobody chose.
    ExpectNothingToDelete(*page, 0);
}

TEST_F(CAlarmCriteriaPageTest, ASelectionStaysWithItsTest)
{
    CAlarmDefinition alarm;
    for (const char* column : { "1", "2", "3" })
        alarm.AddCriterion(0, Criterion(QString::fromLatin1(column)));
    for (const char* column : { "a", "b", "c" })
        alarm.AddCriterion(1, Criterion(QString::fromLatin1(column)));
    // Both tests have three criteria, so the rows selected in the first also exist in the second.
    // A selection kept by row number alone would carry over and let Delete remove the wrong
    // criteria.
    const auto page = Open(alarm);
    SelectRows(*page, { 2, 0 });
    page->ShowTest(1);
    ExpectNothingToDelete(*page, 1);

    // Saving shows the same test again and keeps what is selected there.
    SelectRows(*page, { 1 });
    CAlarmDefinition saved;
    page->SaveDefinition(saved);
    EXPECT_EQ(page->List()->GetFirstSelected(), 1);
}

TEST_F(CAlarmCriteriaPageTest, NewEditCopyAndTheCheckMarks)
{
    CAlarmDefinition alarm;
    alarm.AddCriterion(0, Criterion(QStringLiteral("Name")));
    const auto page = Open(alarm);
    // Each dialog's script is set up before the handler that opens it, since the handler returns
    // only after the modal dialog has closed.
    OnNextModal<CCriteriaDlg>([](CCriteriaDlg& dialog) {
        Get<QComboBox>(dialog, CCriteriaDlg::IDC_COLUMN_TITLE)->setEditText(QStringLiteral("Status"));
        Get<QLineEdit>(dialog, CCriteriaDlg::IDC_TEXT_VALUE)->setText(QStringLiteral("Stopped"));
        Get<QPushButton>(dialog, CCriteriaDlg::IDOK)->click();
    });
    page->OnNew();
    ASSERT_EQ(page->Working().GetCriteriaCount(0), 2);
    // A criterion made with New starts out enabled, although the dialog's script never sets that.
    EXPECT_TRUE(page->Working().GetCriterion(0, 1).IsEnabled());
    EXPECT_EQ(page->Working().GetCriterion(0, 1).GetValue(), QStringLiteral("Stopped"));

    SelectRows(*page, { 0 });
    OnNextModal<CCriteriaDlg>([](CCriteriaDlg& dialog) {
        Get<QLineEdit>(dialog, CCriteriaDlg::IDC_TEXT_VALUE)->setText(QStringLiteral("sshd"));
        Get<QPushButton>(dialog, CCriteriaDlg::IDOK)->click();
    });
    page->OnEdit();
    EXPECT_EQ(page->Working().GetCriterion(0, 0).GetValue(), QStringLiteral("sshd"));
    // Cancelling must leave the criterion from the previous edit as it was.
    OnNextModal<CCriteriaDlg>([](CCriteriaDlg& dialog) { dialog.reject(); });
    page->OnEdit();
    EXPECT_EQ(page->Working().GetCriterion(0, 0).GetValue(), QStringLiteral("sshd")) << "Cancel changes nothing";

    SelectRows(*page, { 1 });
    page->OnCopy();
    EXPECT_EQ(Columns(page->Working(), 0),
        (QStringList { QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Status") }));
    // The copy goes to the end of the list and becomes the selected row, ready to be edited.
    EXPECT_EQ(page->List()->GetFirstSelected(), 2);

    QAbstractItemModel* rows = page->List()->model();
    // Clears the check mark through the model, the way a view does when the user clicks it. Saving
    // must then carry it over as a disabled criterion, and for that row only.
    rows->setData(rows->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    CAlarmDefinition saved;
    page->SaveDefinition(saved);
    EXPECT_FALSE(saved.GetCriterion(0, 0).IsEnabled());
    EXPECT_TRUE(saved.GetCriterion(0, 1).IsEnabled());
}

} // namespace alarm_criteria_page_test
} // namespace tw::alarms
