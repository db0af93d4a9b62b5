/*
 * Drives the filter property sheet as a user would, by setting fields and clicking buttons, and
 * checks the definition it hands back. The usual path is to build a definition with Sample(), show
 * the sheet with Open(), change a page, press OK and read GetDefinition() once result() says
 * Accepted. The fixture's m_boxes records message boxes, so answers are queued before the click
 * that asks. Dialogs that run modally are handled by a callback set with OnNextModal before the
 * click or call that opens them.
 */
#include "console/alarms/ui/CFilterPropertySheet.h"

#include "console/alarms/FilterDefinitionList.h"
#include "console/alarms/ui/CCriteriaDlg.h"
#include "console/alarms/ui/tests/FilterEditorFixture.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <tuple>

namespace tw::alarms {
namespace filter_property_sheet_test {

using ui::test::OnNextModal;

using Sheet = CFilterPropertySheet;
using Criteria = CFilterCriteriaPage;

// The helpers find controls by id beneath the widget they are given and use the result directly,
// so each has to be given the sheet, page or dialog that really holds the id.
class CFilterPropertySheetTest : public test::FilterEditorFixture {
protected:
    static CCriterion Criterion(const char* column, bool enabled = true)
    {
        CCriterion criterion;
        criterion.SetColumnTitle(QString::fromLatin1(column)).SetEnabled(enabled).SetDisplayType(2);
        criterion.SetValue(QStringLiteral("x"));
        return criterion;
    }
    // Gives each property a value a test can recognise after the round trip. Hide and Any differ
    // from what a flags word of zero shows (Show, Do, All), so a sheet that fell back to its
    // defaults would be noticed. Each column named becomes one enabled criterion, in the order
    // given.
    static CFilterDefinition Sample(std::initializer_list<const char*> columns = { "Name" })
    {
        CFilterDefinition filter;
        filter.SetTitle(QStringLiteral("Disk"));
        filter.SetFolder(QStringLiteral("Filters\\Storage"));
        filter.SetCommentLines({ QStringLiteral("About disks") });
        filter.SetFlags(kFilterHide | kFilterDo | kFilterAny);
        for (const char* column : columns)
            filter.AddCriterion(Criterion(column));
        return filter;
    }
    // Shows the sheet without running it modally, so the test keeps control and can read result()
    // after a click. The sheet works on m_context, a fixture member, and so has to be destroyed
    // before the fixture; a local unique_ptr in the test sees to that.
    std::unique_ptr<Sheet> Open(
        const CFilterDefinition& filter, bool isNew, const QStringList& titles, bool allowOverwrite = false)
    {
        auto sheet = std::make_unique<Sheet>(nullptr, filter, isNew, titles, QStringList(), allowOverwrite, m_context);
        sheet->show();
        QCoreApplication::sendPostedEvents();
        return sheet;
    }
    // Delivers posted events after the change, so that anything it queued is done before the
    // caller looks at the OK button or clicks it.
    static void SetTitle(Sheet& sheet, const QString& title)
    {
        Get<QLineEdit>(sheet.GeneralPage(), CFilterGeneralPage::IDC_TITLE)->setText(title);
        QCoreApplication::sendPostedEvents();
    }
    static bool Enabled(const QWidget& window, int id) { return Get<QPushButton>(window, id)->isEnabled(); }
    // QPushButton::click() does nothing on a disabled button, so pressing OK while it is off
    // leaves the sheet open.
    static void Press(const QWidget& window, int id) { Get<QPushButton>(window, id)->click(); }
    // Replaces the selection instead of adding to it; rows count from zero.
    static void SelectRows(Criteria& page, std::initializer_list<int> rows)
    {
        page.List()->clearSelection();
        for (int row : rows)
            page.List()->SelectItem(row, true);
    }
    static QStringList Columns(const CFilterDefinition& filter)
    {
        QStringList columns;
        for (int i = 0; i < filter.GetCriteriaCount(); ++i)
            columns.append(filter.GetCriterion(i).GetColumnTitle());
        return columns;
    }
};

// The sheet opens on the title; on every page Tab runs through the page's
// controls, out of the comment, and then to the sheet's buttons.
TEST_F(CFilterPropertySheetTest, TabRunsThroughEachPageAndOutOfTheComment)
{
    // Built here instead of with Open(), which would show the sheet before OpenForKeyboard gets
    // it.
    auto sheet = std::make_unique<Sheet>(nullptr, Sample(), false, QStringList(), QStringList(), false, m_context);
    ASSERT_TRUE(ui::test::OpenForKeyboard(*sheet));
    EXPECT_EQ(sheet->focusWidget(), Get<QLineEdit>(sheet->GeneralPage(), CFilterGeneralPage::IDC_TITLE));
    for (int page = 0; page < sheet->GetPageCount(); ++page) {
        sheet->SetActivePage(page);
        EXPECT_EQ(ui::test::FocusFaults(*sheet), "") << page;
    }
}

// The folder field's label was no buddy and the access button shows a
// picture only: a screen reader named neither.
TEST_F(CFilterPropertySheetTest, AScreenReaderNamesEveryControlOfTheGeneralPage)
{
    auto sheet = Open(Sample(), false, {});
    EXPECT_EQ(ui::test::AccessibleFaults(*sheet), "");
}

// The list of titles in use holds the filter's own title too, so the second half proves that an
// unchanged title passes although it is in that list.
TEST_F(CFilterPropertySheetTest, RenamingOntoAnotherTitleIsRefusedAndKeepingItIsNotChecked)
{
    const QStringList titles { QStringLiteral("Disk"), QStringLiteral("Memory") };
    auto sheet = Open(Sample(), false, titles);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Modify Filter"));
    // Leaves the General page first, so the page check below shows that the refusal brings the
    // user back to the title.
    sheet->SetActivePage(Sheet::kDisplaysPage);
    SetTitle(*sheet, QStringLiteral("Memory"));
    Press(*sheet, Sheet::IDOK);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetActivePage(), Sheet::kGeneralPage);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:Error|This title is already in use - enter a unqiue title.") });

    m_boxes.Clear();
    SetTitle(*sheet, QStringLiteral("Disk"));
    Press(*sheet, Sheet::IDOK);
    ASSERT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    EXPECT_FALSE(sheet->IsOverwrite());
    // Only the title was touched, so the other properties have to come back as Sample() set them.
    const CFilterDefinition& result = sheet->GetDefinition();
    EXPECT_EQ(result.GetTitle(), QStringLiteral("Disk"));
    EXPECT_EQ(result.GetFolder(), QStringLiteral("Filters\\Storage"));
    EXPECT_EQ(result.GetCommentLines(), QStringList { QStringLiteral("About disks") });
    EXPECT_EQ(result.GetFlags(), kFilterHide | kFilterDo | kFilterAny);
    EXPECT_EQ(Columns(result), QStringList { QStringLiteral("Name") });
    EXPECT_TRUE(result.GetDisplays().isEmpty());
}

// The last argument of Open() allows overwriting, which turns the refusal of a title in use into a
// question.
TEST_F(CFilterPropertySheetTest, YesToOverwriteLetsATitleInUseThroughAndNoKeepsTheSheet)
{
    const QStringList titles { QStringLiteral("Disk") };
    auto sheet = Open(Sample(), true, titles, true);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Save Filter"));
    // Answers are used up in order: No meets the first OK, Yes the second.
    m_boxes.Answer({ BoxAnswer::No, BoxAnswer::Yes });
    Press(*sheet, Sheet::IDOK);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->IsOverwrite());
    Press(*sheet, Sheet::IDOK);
    ASSERT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(sheet->IsOverwrite());
    EXPECT_EQ(m_boxes.boxes().size(), 2);
    EXPECT_EQ(m_boxes.boxes().value(1),
        QStringLiteral(
            "question:Title in Use|This title is already in use - overwrite the existing filter definition?"));
}

// Overwriting is not allowed here, so "Disk " would be refused if titles were trimmed before being
// compared with "Disk". The result keeps the blank as typed.
TEST_F(CFilterPropertySheetTest, ABlankTitleKeepsOkOffAndATrailingBlankIsAnotherTitle)
{
    auto sheet = Open(Sample(), true, { QStringLiteral("Disk") });
    SetTitle(*sheet, QStringLiteral("   "));
    EXPECT_FALSE(Enabled(*sheet, Sheet::IDOK));
    SetTitle(*sheet, QStringLiteral("Disk "));
    EXPECT_TRUE(Enabled(*sheet, Sheet::IDOK));
    Press(*sheet, Sheet::IDOK);
    ASSERT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(sheet->GetDefinition().GetTitle(), QStringLiteral("Disk "));
}

// B is unchecked and copied, giving A B C D E B with the copy last, unchecked and selected.
// Deleting rows 0, 2 and 3 then removes A, C and D and leaves B E B, with marks off, on, off.
TEST_F(CFilterPropertySheetTest, CopyKeepsAnUncheckedMarkAndDeleteRemovesTheSelectedRows)
{
    auto sheet = Open(Sample({ "A", "B", "C", "D", "E" }), false, {});
    Criteria& page = sheet->CriteriaPage();
    page.List()->SetCheck(1, false);
    SelectRows(page, { 1 });
    Press(page, Criteria::IDC_COPY);
    ASSERT_EQ(page.Working().GetCriteriaCount(), 6);
    EXPECT_FALSE(page.List()->GetCheck(5));
    EXPECT_FALSE(page.Working().GetCriterion(5).IsEnabled());
    EXPECT_EQ(page.List()->GetFirstSelected(), 5);

    // Rows 1, 3 and 4 of the list.
    SelectRows(page, { 0, 2, 3 });
    // The No has to leave both the criteria and the selection alone, because the second click
    // relies on the same three rows.
    m_boxes.Answer({ BoxAnswer::No, BoxAnswer::Yes });
    Press(page, Criteria::IDC_DELETE);
    EXPECT_EQ(page.Working().GetCriteriaCount(), 6);
    Press(page, Criteria::IDC_DELETE);
    EXPECT_EQ(Columns(page.Working()), (QStringList { QStringLiteral("B"), QStringLiteral("E"), QStringLiteral("B") }));
    EXPECT_EQ(m_boxes.boxes().value(0), QStringLiteral("question:Delete|Really delete these definitions ?"));

    Press(*sheet, Sheet::IDOK);
    ASSERT_EQ(sheet->result(), QDialog::Accepted);
    const CFilterDefinition& result = sheet->GetDefinition();
    ASSERT_EQ(result.GetCriteriaCount(), 3);
    EXPECT_FALSE(result.GetCriterion(0).IsEnabled());
    EXPECT_TRUE(result.GetCriterion(1).IsEnabled());
    EXPECT_FALSE(result.GetCriterion(2).IsEnabled());
}

TEST_F(CFilterPropertySheetTest, NewAndEditRunTheCriteriaDialog)
{
    auto sheet = Open(Sample({ "Name" }), false, {});
    Criteria& page = sheet->CriteriaPage();
    // The handler is set before the click, because the click does not return until the modal
    // dialog has closed.
    OnNextModal<CCriteriaDlg>([](CCriteriaDlg& dialog) {
        Get<QComboBox>(dialog, CCriteriaDlg::IDC_COLUMN_TITLE)->setEditText(QStringLiteral("Status"));
        Get<QLineEdit>(dialog, CCriteriaDlg::IDC_TEXT_VALUE)->setText(QStringLiteral("Stopped"));
        Press(dialog, CCriteriaDlg::IDOK);
    });
    Press(page, Criteria::IDC_NEW);
    ASSERT_EQ(page.Working().GetCriteriaCount(), 2);
    EXPECT_TRUE(page.Working().GetCriterion(1).IsEnabled());
    EXPECT_EQ(page.Working().GetCriterion(1).GetValue(), QStringLiteral("Stopped"));
    EXPECT_EQ(page.List()->GetItemsToArray(2).value(1), QStringLiteral("Status (Exact)"));

    SelectRows(page, { 0 });
    // Changes the value alone, so the column title checked below has to come from the criterion
    // being edited.
    OnNextModal<CCriteriaDlg>([](CCriteriaDlg& dialog) {
        Get<QLineEdit>(dialog, CCriteriaDlg::IDC_TEXT_VALUE)->setText(QStringLiteral("y"));
        Press(dialog, CCriteriaDlg::IDOK);
    });
    Press(page, Criteria::IDC_EDIT);
    EXPECT_EQ(page.Working().GetCriterion(0).GetValue(), QStringLiteral("y"));
    EXPECT_EQ(page.Working().GetCriterion(0).GetColumnTitle(), QStringLiteral("Name"));
}

TEST_F(CFilterPropertySheetTest, WithoutTheRightTheFourButtonsAreOffButTheSentenceAndMarksStayFree)
{
    m_privileges.granted.clear();
    auto sheet = Open(Sample({ "A", "B" }), false, {});
    Criteria& page = sheet->CriteriaPage();
    // One selected row is what Edit and Copy need, so only the missing right can be keeping them
    // off here.
    SelectRows(page, { 0 });
    for (int id :
        { int(Criteria::IDC_NEW), int(Criteria::IDC_EDIT), int(Criteria::IDC_COPY), int(Criteria::IDC_DELETE) })
        EXPECT_FALSE(Enabled(page, id)) << id;
    page.List()->SetCheck(0, false);
    // Entry 0 is Show while Sample() stores Hide, so this is a real change, and the other two
    // pairs have to stay as they were.
    Get<QComboBox>(page, Criteria::IDC_SHOW)->setCurrentIndex(0);
    Press(*sheet, Sheet::IDOK);
    ASSERT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(sheet->GetDefinition().GetFlags(), kFilterShow | kFilterDo | kFilterAny);
    EXPECT_FALSE(sheet->GetDefinition().GetCriterion(0).IsEnabled());

    m_privileges.granted = { shell::Privilege::DefineFilters };
    auto allowed = Open(Sample({ "A", "B" }), false, {});
    Criteria& free = allowed->CriteriaPage();
    // New needs no selection, Edit and Copy want a single row, and Delete takes several.
    EXPECT_TRUE(Enabled(free, Criteria::IDC_NEW));
    EXPECT_FALSE(Enabled(free, Criteria::IDC_EDIT));
    SelectRows(free, { 0, 1 });
    EXPECT_FALSE(Enabled(free, Criteria::IDC_EDIT));
    EXPECT_FALSE(Enabled(free, Criteria::IDC_COPY));
    EXPECT_TRUE(Enabled(free, Criteria::IDC_DELETE));
}

TEST_F(CFilterPropertySheetTest, FlagsLeftAsLoadedAreStoredAsTheyWere)
{
    // A pair with neither bit shows its default and one with both its second
    // entry; OK on an unchanged sentence stores the word as it was, as the
    // display applies it (0 hides nothing, 126 shows the matching entries).
    struct Case {
        quint32 stored;
        const char* shown[3];
    };
    // Bits 2 and 4 are Show and Hide, 8 and 16 Do and Do not, 64 and 32 Any and All. So 74 = 64 +
    // 8 + 2 reads Show, Do, Any, while 48 = 32 + 16 has no bit of the first pair and falls back to
    // Show. The last case adds bits outside the pairs, which must not disturb the texts and have
    // to survive OK.
    const Case cases[] = {
        { 0, { "Show", "Do", "All" } },
        { 126, { "Hide", "Do not", "All" } },
        { 48, { "Show", "Do not", "All" } },
        { 74, { "Show", "Do", "Any" } },
        { 0x80000001U | 42, { "Show", "Do", "All" } },
    };
    for (const Case& c : cases) {
        CFilterDefinition filter = Sample();
        filter.SetFlags(c.stored);
        auto sheet = Open(filter, false, {});
        // Steps through c.shown alongside the ids, so the ids have to stay in the order of that
        // array.
        int list = 0;
        for (int id : { int(Criteria::IDC_SHOW), int(Criteria::IDC_DO), int(Criteria::IDC_ANY) })
            EXPECT_EQ(Get<QComboBox>(sheet->CriteriaPage(), id)->currentText(), QString::fromLatin1(c.shown[list++]))
                << c.stored;
        Press(*sheet, Sheet::IDOK);
        ASSERT_EQ(sheet->result(), QDialog::Accepted) << c.stored;
        EXPECT_EQ(sheet->GetDefinition().GetFlags(), c.stored) << c.stored;
    }
}

TEST_F(CFilterPropertySheetTest, AChangedSentenceStoresOneBitOfEachPairAndTheOtherBitsAsTheyWere)
{
    // Each index differs from the entry first shown, so the sentence really changes. From 0, Hide
    // gives 4 + 8 + 32 = 44. From 126, Show gives 2 and the pairs with both bits keep their second
    // entries, 16 and 32, making 50. The third case carries its top bit through. The U suffixes
    // keep the tuples one type, as the braced list requires.
    for (const auto& [stored, showIndex, saved] : { std::tuple { 0U, 1, 44U }, std::tuple { 126U, 0, 50U },
             std::tuple { 0x80000000U | 42, 1, 0x80000000U | 44 } }) {
        CFilterDefinition filter = Sample();
        filter.SetFlags(stored);
        auto sheet = Open(filter, false, {});
        Get<QComboBox>(sheet->CriteriaPage(), Criteria::IDC_SHOW)->setCurrentIndex(showIndex);
        Press(*sheet, Sheet::IDOK);
        ASSERT_EQ(sheet->result(), QDialog::Accepted) << stored;
        EXPECT_EQ(sheet->GetDefinition().GetFlags(), saved) << stored;
    }
}

// Here the sheet opens inside New() and Edit() of the list, through the editor registered for
// filter definitions, so each handler has to be set before the call.
TEST_F(CFilterPropertySheetTest, TheListCreatesAndEditsFiltersThroughTheRegisteredSheet)
{
    FilterSheetEditor editor(nullptr, m_context);
    m_fixed.Editors().add(definitions::kFilterDefinitions, editor);
    CFilterDefinitionList filters(m_services);
    filters.Add(Sample());
    OnNextModal<Sheet>([](Sheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Save Filter"));
        EXPECT_EQ(Get<QPlainTextEdit>(sheet.GeneralPage(), CFilterGeneralPage::IDC_COMMENT)->toPlainText(),
            QStringLiteral("Created 2024-03-05 14:03:09 by ann"));
        // The list's editor never overwrites.
        SetTitle(sheet, QStringLiteral("Disk"));
        Press(sheet, Sheet::IDOK);
        EXPECT_TRUE(sheet.isVisible());
        SetTitle(sheet, QStringLiteral("Printers"));
        Press(sheet, Sheet::IDOK);
    });
    ASSERT_TRUE(filters.New());
    ASSERT_EQ(filters.GetCount(), 2);
    EXPECT_EQ(filters.GetAt(1).GetTitle(), QStringLiteral("Printers"));
    EXPECT_EQ(filters.GetAt(1).GetFlags(), CFilterDefinition::kDefaultFlags);

    OnNextModal<Sheet>([](Sheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Modify Filter"));
        SetTitle(sheet, QStringLiteral("Print queues"));
        Press(sheet, Sheet::IDOK);
    });
    ASSERT_TRUE(filters.Edit(QStringLiteral("Printers")));
    EXPECT_EQ(filters.GetAt(1).GetTitle(), QStringLiteral("Print queues"));
    // Cancel makes Edit() return false. The call after it also returns false, for a title the list
    // does not hold, and has no handler because no sheet is expected.
    OnNextModal<Sheet>([](Sheet& sheet) { Press(sheet, Sheet::IDCANCEL); });
    EXPECT_FALSE(filters.Edit(QStringLiteral("Disk")));
    EXPECT_FALSE(filters.Edit(QStringLiteral("None")));
    // Takes the entry out while the editor, a local of this test, still exists; the registry
    // belongs to the fixture and lives longer.
    m_fixed.Editors().remove(definitions::kFilterDefinitions);
}

} // namespace filter_property_sheet_test
} // namespace tw::alarms
