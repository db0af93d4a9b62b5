/*
 * Drives the e-mail page of an alarm through its widgets and checks the mail rules it shows,
 * validates and writes back. Open loads a definition into a shown page, the tests change it
 * through cells, typed keys or rule commands, and Row or Saved reads the result. A rule is one
 * line of text in the definition and one row of thirteen cells in the grid, so many checks compare
 * the two forms. Message boxes are recorded in m_boxes, where answers must be queued before the
 * command that asks.
 */
#include "console/alarms/ui/CAlarmEmailPage.h"

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/AlarmDefinitionList.h"
#include "console/alarms/ui/AlarmWizardArt.h"
#include "console/alarms/ui/tests/AlarmWizardFixture.h"
#include "console/html/ui/CExportFormat.h"
#include "console/ui/grid/CColumnDefnGridWnd.h"
#include "console/ui/tests/AccessibleAudit.h"

#include <QClipboard>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_email_page_test {

using Page = CAlarmEmailPage;

class CAlarmEmailPageTest : public test::AlarmWizardFixture {
protected:
    std::unique_ptr<Page> Open(const QStringList& rules, bool allMatching = true)
    {
        CAlarmDefinition alarm;
        alarm.GetMailRules() = rules;
        alarm.SetMailAllMatching(allMatching);
        alarm.SetMailSubject(QStringLiteral("Disk full"));
        alarm.SetMailText({ QStringLiteral("Look at"), QStringLiteral("the disk.") });
        auto page = Show(std::make_unique<Page>(nullptr, m_alarms));
        page->LoadDefinition(alarm);
        return page;
    }
    static CAlarmDefinition Saved(Page& page) { return SavedBy(page); }
    // Grid rows and columns count from 1 and row 0 holds the headers, so a cell's place in the
    // returned list is its column less one: From, column 9, is at index 8.
    static QStringList Row(const Page& page, int row)
    {
        QStringList cells;
        for (int column = 1; column <= Page::kColumnCount; ++column)
            cells.append(page.Grid().GetValue(row, column));
        return cells;
    }
    // Returns rows in the grid's own count from 1. Qt's selectedRows reports a row only when its
    // whole width is selected and promises no order, so the result is sorted.
    static QList<int> Selected(const Page& page)
    {
        QList<int> rows;
        for (const QModelIndex& index : page.Grid().selectionModel()->selectedRows())
            rows.append(index.row() + 1);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Opens the cell's editor and types `text` over what it holds; the edit
    // stays open. Null when the cell opens no line editor.
    static QLineEdit* Type(Page& page, int row, int column, const QString& text)
    {
        grid::CDerivedGridWnd& grid = page.Grid();
        const QModelIndex cell = grid.Model().CellIndex(row, column);
        grid.setFocus();
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
        if (editor != nullptr) {
            editor->selectAll();
            QTest::keyClicks(editor, text);
        }
        return editor;
    }
    static void Select(Page& page, int row)
    {
        grid::CDerivedGridWnd& grid = page.Grid();
        // Takes the whole row, as selectedRows needs, and drops the earlier selection. The current
        // cell is not moved by this.
        grid.selectionModel()->select(
            grid.Model().CellIndex(row, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

TEST_F(CAlarmEmailPageTest, TheGridShowsTheThirteenColumns)
{
    const auto page = Open({});
    const grid::CDerivedGridWnd& grid = page->Grid();
    ASSERT_EQ(grid.GetColCount(), Page::kColumnCount);
    EXPECT_EQ(grid.GetRowCount(), 0);
    QStringList headers;
    for (int column = 1; column <= Page::kColumnCount; ++column)
        headers.append(grid.GetValue(0, column));
    EXPECT_EQ(headers,
        (QStringList { QStringLiteral("Enable"), QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
            QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
            QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Summary"), QStringLiteral("No Repeat"),
            QStringLiteral("Address") }));
    const grid::GridCore& core = grid.Model().Core();
    EXPECT_EQ(core.ColumnBase(Page::kEnable).control, grid::kCheckBox3d);
    EXPECT_EQ(core.ColumnBase(Page::kFrom).control, grid::kMaskedEdit);
    EXPECT_EQ(core.ColumnBase(Page::kTo).mask, QStringLiteral("##:##"));
    EXPECT_EQ(core.ColumnBase(Page::kAddress).control, grid::kEditControl);
    EXPECT_EQ(core.ColumnBase(Page::kSunday + 1).horizontal, grid::HAlign::Centre);
    EXPECT_EQ(page->TestDate()->date(), QDate(2024, 3, 5));
    EXPECT_EQ(page->TestTime()->time(), QTime(14, 3, 9));
    // A page that never had rules saves an empty list, unlike one whose rows were all deleted,
    // which saves one disabled rule.
    EXPECT_TRUE(page->Validate());
    EXPECT_TRUE(Saved(*page).GetMailRules().isEmpty());
}

TEST_F(CAlarmEmailPageTest, TheSubjectAndTextLabelsReadAsTheyStandAndLeaveAltSToTheRuleTest)
{
    const auto page = Open({});
    QStringList labels;
    for (const QLabel* label : page->findChildren<QLabel*>())
        labels.append(label->text());
    EXPECT_TRUE(labels.contains(QStringLiteral("Message Subject:"))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Message Text:"))) << labels.join(u'|').toStdString();
    // In Qt an ampersand makes the next letter an Alt shortcut, and two widgets sharing one make
    // it ambiguous. Joining the matches lets a failure print the labels concerned.
    EXPECT_EQ(labels.filter(QStringLiteral("&S"), Qt::CaseInsensitive).join(u'|').toStdString(), "");
}

TEST_F(CAlarmEmailPageTest, TheRuleTestsDateAndTimeAreNamedByTheirLabel)
{
    const auto page = Open({});
    EXPECT_EQ(ui::test::AccessibleFaults(*page), "");
    for (QWidget* field : { static_cast<QWidget*>(page->TestDate()), static_cast<QWidget*>(page->TestTime()) })
        EXPECT_EQ(ui::test::accessible_audit::SpokenName(*field).toStdString(), "Test email rules:")
            << field->objectName().toStdString();
}

// A rule's text is the enable flag, seven day flags from Sunday, From, To, a pair of digits for
// Summary and No Repeat, and the address. So 0111110 means Monday to Friday, and 0800 shows as
// 08:00. The second rule lacks the pair: its two cells load empty and are saved as 00.
TEST_F(CAlarmEmailPageTest, RulesLoadByColumnsAndSaveInTheCurrentForm)
{
    const auto page = Open(
        { QStringLiteral("1 0111110 0800 1800 00 duty;night"), QStringLiteral("1 1111111 0000 2359 ops@example.org") },
        false);
    EXPECT_EQ(Row(*page, 1),
        (QStringList { QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
            QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("08:00"),
            QStringLiteral("18:00"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("duty;night") }));
    EXPECT_EQ(Row(*page, 2).mid(8),
        (QStringList { QStringLiteral("00:00"), QStringLiteral("23:59"), QString(), QString(),
            QStringLiteral("ops@example.org") }));
    EXPECT_TRUE(Get<QRadioButton>(*page, Page::IDC_FIRST_ONLY)->isChecked());
    EXPECT_EQ(Get<QLineEdit>(*page, Page::IDC_SUBJECT)->text(), QStringLiteral("Disk full"));

    const CAlarmDefinition saved = Saved(*page);
    EXPECT_EQ(saved.GetMailRules(),
        (QStringList { QStringLiteral("1 0111110 0800 1800 00 duty;night"),
            QStringLiteral("1 1111111 0000 2359 00 ops@example.org") }));
    EXPECT_FALSE(saved.GetMailAllMatching());
    EXPECT_EQ(saved.GetMailSubject(), QStringLiteral("Disk full"));
    EXPECT_EQ(saved.GetMailText(), (QStringList { QStringLiteral("Look at"), QStringLiteral("the disk.") }));
}

TEST_F(CAlarmEmailPageTest, TimeCellsAreStoredAsFourDigits)
{
    const auto page = Open({ QStringLiteral("1 1111111 0000 2359 00 a") });
    struct Row {
        const char* cell;
        const char* stored;
    };
    // Missing digits are filled with zeros on the right, so 9 becomes 9000 and not 0900, and 12:3_
    // becomes 1230. The mask's underscores and colon count as no digits, and an empty cell gives
    // 0000.
    const Row rows[]
        = { { "9", "9000" }, { "9_:__", "9000" }, { "12:3_", "1230" }, { "", "0000" }, { "07:45", "0745" } };
    for (const Row& row : rows) {
        page->Grid().SetValue(1, Page::kFrom, QString::fromLatin1(row.cell));
        // The enable flag, a space, seven day flags and another space take ten characters, so From
        // is the four at offset 10.
        EXPECT_EQ(Saved(*page).GetMailRules().value(0).mid(10, 4), QLatin1StringView(row.stored)) << row.cell;
    }
}

TEST_F(CAlarmEmailPageTest, ValidationNamesTheFirstBadEnabledRowAndSelectsIt)
{
    // The first row has impossible times and no address but is disabled, so validation passes over
    // it. In row 2 the hour 24 is refused, and the address of row 3 is only spaces, which count as
    // none.
    const auto page = Open({ QStringLiteral("0 1111111 9999 9999 00 "), QStringLiteral("1 1111111 2400 2359 00 a"),
        QStringLiteral("1 1111111 0000 2359 00   ") });
    EXPECT_FALSE(page->Validate());
    EXPECT_EQ(m_boxes.boxes(), QStringList { QStringLiteral("error:Error|Row 2: Invalid From time") });
    EXPECT_EQ(Selected(*page), QList<int> { 2 });
    EXPECT_EQ(page->Grid().CurrentCell(), QPoint(1, 2));
    // Mending row 2 lets the check get as far as row 3. It stops at the first bad row, so one call
    // shows one box.
    page->Grid().SetValue(2, Page::kFrom, QStringLiteral("23:00"));
    m_boxes.Clear();
    EXPECT_FALSE(page->Validate());
    EXPECT_EQ(m_boxes.boxes(), QStringList { QStringLiteral("error:Error|Row 3: Address is required") });
}

TEST_F(CAlarmEmailPageTest, AddIsOneStepThatUndoAndRedoTake)
{
    const auto page = Open({});
    EXPECT_FALSE(Enabled(*page, ID_RULE_UNDO));
    Run(*page, ID_RULE_ADD);
    ASSERT_EQ(page->Grid().GetRowCount(), 1);
    EXPECT_EQ(Row(*page, 1),
        (QStringList { QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
            QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("00:00"),
            QStringLiteral("23:59"), QStringLiteral("0"), QStringLiteral("0"), QString() }));
    // One undo must remove the row together with its default cells. If the cells were steps of
    // their own, Undo would still be enabled afterwards.
    Run(*page, ID_RULE_UNDO);
    EXPECT_EQ(page->Grid().GetRowCount(), 0);
    EXPECT_FALSE(Enabled(*page, ID_RULE_UNDO));
    Run(*page, ID_RULE_REDO);
    EXPECT_EQ(page->Grid().GetRowCount(), 1);
    EXPECT_EQ(Saved(*page).GetMailRules(), QStringList { QStringLiteral("1 1111111 0000 2359 00 ") });
}

TEST_F(CAlarmEmailPageTest, DeletingEveryRowLeavesOneEmptyDisabledRule)
{
    const auto page = Open({ QStringLiteral("1 1111111 0000 2359 00 a"), QStringLiteral("1 1111111 0000 2359 00 b") });
    EXPECT_FALSE(Enabled(*page, ID_RULE_DELETE));
    page->Grid().selectAll();
    // Answers are used in order, one for each question: the first Delete is refused and the second
    // goes ahead.
    m_boxes.Answer({ BoxAnswer::No, BoxAnswer::Yes });
    Run(*page, ID_RULE_DELETE);
    EXPECT_EQ(page->Grid().GetRowCount(), 2) << "No deletes nothing";
    Run(*page, ID_RULE_DELETE);
    EXPECT_EQ(m_boxes.boxes().value(1), QStringLiteral("question:Delete|Really delete the selected entries ?"));
    ASSERT_EQ(page->Grid().GetRowCount(), 1);
    // The row left over has empty cells, and only saving turns them into zeros. An empty enable
    // cell counts as disabled, so the missing address does not fail validation.
    EXPECT_EQ(Row(*page, 1), QStringList(Page::kColumnCount, QString()));
    EXPECT_TRUE(page->Validate());
    EXPECT_EQ(Saved(*page).GetMailRules(), QStringList { QStringLiteral("0 0000000 0000 0000 00 ") });
    Run(*page, ID_RULE_UNDO);
    EXPECT_EQ(page->Grid().GetRowCount(), 2) << "the deletion and the empty row are one step";
}

TEST_F(CAlarmEmailPageTest, TypedAndToggledCellsAreStepsThatUndoAndRedoTake)
{
    const auto page = Open({ QStringLiteral("1 1111111 0000 2359 00 ops@example.org") });
    grid::CDerivedGridWnd& grid = page->Grid();
    EXPECT_FALSE(Enabled(*page, ID_RULE_UNDO));

    ASSERT_NE(Type(*page, 1, Page::kAddress, QStringLiteral("night@example.org")), nullptr);
    grid.CommitCurrentEdit();
    ASSERT_EQ(grid.GetValue(1, Page::kAddress), QStringLiteral("night@example.org"));

    const QRect enable = grid.visualRect(grid.Model().CellIndex(1, Page::kEnable));
    // The click goes to the viewport, whose coordinates visualRect uses, and lands near the cell's
    // left edge to meet the check box.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(enable.left() + 8, enable.center().y()));
    ASSERT_EQ(grid.GetValue(1, Page::kEnable), QStringLiteral("0"));

    Run(*page, ID_RULE_UNDO);
    EXPECT_EQ(grid.GetValue(1, Page::kEnable), QStringLiteral("1"));
    EXPECT_EQ(grid.GetValue(1, Page::kAddress), QStringLiteral("night@example.org"));
    Run(*page, ID_RULE_UNDO);
    EXPECT_EQ(grid.GetValue(1, Page::kAddress), QStringLiteral("ops@example.org"));
    EXPECT_FALSE(Enabled(*page, ID_RULE_UNDO)) << "back at the loaded rules";
    Run(*page, ID_RULE_REDO);
    Run(*page, ID_RULE_REDO);
    EXPECT_FALSE(Enabled(*page, ID_RULE_REDO));
    EXPECT_EQ(Saved(*page).GetMailRules(), QStringList { QStringLiteral("0 1111111 0000 2359 00 night@example.org") });
}

// Undo with an open editor first turns the typed text into a step and then takes that step back.
// Were the edit only dropped, Redo could not bring the address back; were it ignored, Undo would
// remove the added row.
TEST_F(CAlarmEmailPageTest, UndoWhileACellIsEditedTakesBackTheTypingFirst)
{
    const auto page = Open({ QStringLiteral("1 1111111 0000 2359 00 ops@example.org") });
    grid::CDerivedGridWnd& grid = page->Grid();
    Run(*page, ID_RULE_ADD);
    ASSERT_EQ(grid.GetRowCount(), 2);

    ASSERT_NE(Type(*page, 2, Page::kAddress, QStringLiteral("night@example.org")), nullptr);

    Run(*page, ID_RULE_UNDO);
    EXPECT_EQ(grid.GetRowCount(), 2) << "the added row stays";
    EXPECT_EQ(grid.GetValue(2, Page::kAddress), QString());
    EXPECT_EQ(grid.indexWidget(grid.Model().CellIndex(2, Page::kAddress)), nullptr) << "the edit has ended";
    Run(*page, ID_RULE_REDO);
    EXPECT_EQ(grid.GetValue(2, Page::kAddress), QStringLiteral("night@example.org"));
}

// With the rows named by address, Down, Down and Up give b a c, then b c a, then b a c. The moved
// row stays selected, which lets the commands follow each other without a new selection.
TEST_F(CAlarmEmailPageTest, UpAndDownSwapTheSelectedRowWithItsNeighbour)
{
    const auto page = Open({ QStringLiteral("1 1111111 0000 2359 00 a"), QStringLiteral("0 1111111 0000 2359 10 b"),
        QStringLiteral("1 1111111 0000 2359 00 c") });
    Select(*page, 1);
    EXPECT_FALSE(Enabled(*page, ID_RULE_UP));
    Run(*page, ID_RULE_DOWN);
    EXPECT_EQ(Selected(*page), QList<int> { 2 });
    // Select moved only the selection, so the command itself must have put the current cell on the
    // moved row.
    EXPECT_EQ(page->Grid().CurrentCell().y(), 2);
    Run(*page, ID_RULE_DOWN);
    EXPECT_FALSE(Enabled(*page, ID_RULE_DOWN)) << "the last row";
    Run(*page, ID_RULE_UP);
    const QStringList rules = Saved(*page).GetMailRules();
    ASSERT_EQ(rules.size(), 3);
    EXPECT_EQ(rules[0], QStringLiteral("0 1111111 0000 2359 10 b"));
    EXPECT_EQ(rules[1], QStringLiteral("1 1111111 0000 2359 00 a"));
    EXPECT_EQ(rules[2], QStringLiteral("1 1111111 0000 2359 00 c"));
}

TEST_F(CAlarmEmailPageTest, TheRuleTestSelectsTheMatchingRowsAndSaysWhoGetsMail)
{
    // On a Tuesday at 9:30 the first rule matches, being Monday to Friday from 8 to 18, and so
    // does the second, which covers the whole week. 1000001 is Sunday and Saturday, so the third
    // does not. The second rule's pair 10 sets Summary, which puts boss in the summary sentence.
    const QStringList rules { QStringLiteral("1 0111110 0800 1800 00 duty;night"),
        QStringLiteral("1 1111111 0000 2359 10 boss"), QStringLiteral("1 1000001 0000 2359 00 weekend") };
    auto page = Open(rules, true);
    page->TestDate()->setDate(QDate(2024, 3, 5)); // a Tuesday
    page->TestTime()->setTime(QTime(9, 30, 45));
    page->OnSelectMatchingRules();
    EXPECT_EQ(Selected(*page), (QList<int> { 1, 2 }));
    EXPECT_EQ(page->Grid().CurrentCell(), QPoint(1, 1));
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral(
            "information:Test|Mail will be sent to: \"duty; night\".\nSummary mail will be sent to: \"boss\".") });

    // Now the search ends at the first match, so boss is not reached and the summary sentence has
    // an empty address.
    Get<QRadioButton>(*page, Page::IDC_FIRST_ONLY)->click();
    m_boxes.Clear();
    page->OnSelectMatchingRules();
    EXPECT_EQ(Selected(*page), QList<int> { 1 });
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral(
            "information:Test|Mail will be sent to: \"duty; night\".\nSummary mail will be sent to: \"\".") });
}

TEST_F(CAlarmEmailPageTest, ExportShowsTheGridsRowsAndResizeFitsTheColumns)
{
    const auto page
        = Open({ QStringLiteral("1 1111111 0000 2359 00 a-very-long-address-of-the-operators@example.org") });
    grid::CDerivedGridWnd& grid = page->Grid();
    // Qt counts columns from 0, so Address is one less here than in the grid's own calls. The
    // narrow start makes sure that the width comes from the command.
    grid.setColumnWidth(Page::kAddress - 1, 20);
    Run(*page, ID_RULE_RESIZE);
    EXPECT_GT(grid.columnWidth(Page::kAddress - 1), 200);
    QString preview;
    // Must be set before the export command, which does not return until its dialog closes. The
    // handler copies the preview while the dialog exists and then rejects it, so that Run can
    // return.
    ui::test::OnNextModal<html::CExportFormat>([&preview](html::CExportFormat& dialog) {
        preview = Get<QPlainTextEdit>(dialog, html::CExportFormat::IDC_PREVIEW)->toPlainText();
        dialog.reject();
    });
    grid.selectAll();
    Run(*page, ID_RULE_EXPORT);
    EXPECT_TRUE(preview.contains(QStringLiteral("a-very-long-address-of-the-operators@example.org")))
        << preview.toStdString();
}

TEST_F(CAlarmEmailPageTest, PastedLinesKeepTheirFirstLineInTheSavedFile)
{
    struct Row {
        QString pasted;
        QString kept;
    };
    // A copied line with its line end; lines that would read back as other
    // fields of the alarm (its title, its access list); a tab, which ends
    // no line, stays.
    const Row rows[] = {
        { QStringLiteral("Disk full\n"), QStringLiteral("Disk full") },
        { QStringLiteral("Disk\r\n100 Forged"), QStringLiteral("Disk") },
        { QStringLiteral("Disk\r104 +U eve"), QStringLiteral("Disk") },
        { QStringLiteral("Disk\tfull"), QStringLiteral("Disk\tfull") },
    };
    // Each case pastes one text into both the subject and a rule's address, saves the alarm
    // through one list and reads it back through another. The checks are thus on the stored text
    // and not on what the widgets show.
    for (const Row& row : rows) {
        const auto page = Open({ QStringLiteral("1 1111111 0000 2359 00 ops") });
        QGuiApplication::clipboard()->setText(row.pasted);
        auto* subject = Get<QLineEdit>(*page, Page::IDC_SUBJECT);
        subject->setFocus();
        subject->selectAll();
        QTest::keySequence(subject, QKeySequence::Paste);
        // Typing nothing leaves the editor open with ops selected, so the paste replaces it.
        QLineEdit* address = Type(*page, 1, Page::kAddress, QString());
        ASSERT_NE(address, nullptr);
        QTest::keySequence(address, QKeySequence::Paste);

        CAlarmDefinition alarm;
        alarm.InitNew(QStringLiteral("ann"), m_services.Now());
        alarm.SetTitle(QStringLiteral("Disk"));
        // No commit comes before this, yet the rule must hold the pasted address: saving has to
        // take in an open edit.
        page->SaveDefinition(alarm);
        CAlarmDefinitionList alarms(m_services, m_resolver);
        alarms.Add(alarm);
        QString error;
        ASSERT_TRUE(alarms.Save(error)) << error.toStdString();

        CAlarmDefinitionList stored(m_services, m_resolver);
        ASSERT_TRUE(stored.Load(nullptr, error)) << error.toStdString();
        ASSERT_EQ(stored.GetCount(), 1);
        const CAlarmDefinition& back = stored.GetAt(0);
        const std::string pasted = row.pasted.toStdString();
        EXPECT_EQ(back.GetTitle(), QStringLiteral("Disk")) << pasted;
        EXPECT_TRUE(back.GetAcl().isEmpty()) << pasted;
        EXPECT_EQ(back.GetMailSubject(), row.kept) << pasted;
        // The address is the rest of the rule's line, so a blank or a tab inside it is kept.
        EXPECT_EQ(back.GetMailRules(), QStringList { QStringLiteral("1 1111111 0000 2359 00 ") + row.kept }) << pasted;
        EXPECT_EQ(back.GetMailText(), (QStringList { QStringLiteral("Look at"), QStringLiteral("the disk.") }))
            << pasted;
    }
}

} // namespace alarm_email_page_test
} // namespace tw::alarms
