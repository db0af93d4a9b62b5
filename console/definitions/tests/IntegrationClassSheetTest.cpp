/*
 * Exercises the property sheet for integration classes with its General, Common code and Routines
 * pages. The fixture saves two users through the server, one with the right to edit GUI scripts
 * and one without, logs one of them on and opens sheets on a sample class. Tests act on the pages'
 * widgets or commands, press OK on the sheet and compare the class it returns. Button and command
 * states are updated through posted events or idle passes, so tests deliver or wait for those
 * before looking at a state.
 */
#include "console/definitions/ui/IntegrationClassSheet.h"

#include "console/definitions/IntegrationClasses.h"
#include "console/definitions/tests/AppendingEditor.h"
#include "console/definitions/tests/DefinitionServerFixture.h"

#include "console/access/AccessProfiles.h"
#include "console/access/SessionAccount.h"
#include "console/access/UserAccounts.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/ui/CColorEdit.h"
#include "console/ui/EditorWaitDialog.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MnemonicAudit.h"
#include "platform/desktop/tests/RecordedOpener.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tw::definitions {
namespace integration_class_sheet_test {

using Sheet = CIntegrationClassSheet;
using Routines = CIntegrationClassRoutinesPage;

// Adds accounts, profiles and a logged-on session to the server fixture. Tests that need special
// editing hooks change the shared context before they open a sheet.
class IntegrationClassSheetTest : public test::DefinitionServerFixture {
protected:
    // Both users get an account and a profile of the same name, and the two profiles differ in one
    // privilege only, so a difference in behaviour between them comes from that privilege.
    void SetUp() override
    {
        DefinitionServerFixture::SetUp();
        access::CUserAccounts accounts(m_services);
        access::CAccessProfiles profiles(m_services);
        for (const auto& [user, scripts] : { std::pair { "ann", true }, std::pair { "bob", false } }) {
            access::CUserAccount account;
            account.SetUserName(QString::fromLatin1(user));
            account.SetProfile(QString::fromLatin1(user));
            accounts.Add(account);
            access::CAccessProfile profile;
            // A profile is a string with one character per privilege. It starts with all of them
            // "0", and the next line sets the one under test.
            profile.Set(QString::fromLatin1(user), QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
            profile.SetPrivilege(int(shell::Privilege::EditGuiScripts), scripts);
            profiles.Add(profile);
        }
        QString error;
        // Must be saved before the logon below, which loads the account and the profile back.
        ASSERT_TRUE(accounts.Save(error) && profiles.Save(error)) << error.toStdString();
        LogOnAs("ann");
    }
    // Sets the name first, as the account is loaded for it, and then the profile. A sheet opened
    // afterwards follows the rights of this user.
    void LogOnAs(const char* user)
    {
        m_session.SetUserName(QString::fromLatin1(user));
        ASSERT_TRUE(m_session.LoadAccount() && m_session.LoadSessionProfile());
    }
    // Has exactly one routine, so tests can take row 0 of the list as "Stop". Its name,
    // "Services", is also the one used to provoke a clash.
    static CIntegrationClass Sample()
    {
        CIntegrationClass sample;
        sample.SetName(QStringLiteral("Services"));
        sample.GetComment() = { QStringLiteral("About services") };
        sample.GetCommonCode() = { QStringLiteral("use strict;") };
        sample.AddNewRoutine(QStringLiteral("Stop"), { QStringLiteral("kill 15;") });
        return sample;
    }
    // Delivers the posted events after showing the sheet, so its buttons have their final state
    // without a running event loop.
    std::unique_ptr<Sheet> Open(const CIntegrationClass& shown, bool isNew, const QStringList& existing)
    {
        auto sheet = std::make_unique<Sheet>(nullptr, shown, isNew, existing, m_context);
        sheet->show();
        QCoreApplication::sendPostedEvents();
        return sheet;
    }
    static QPushButton* Button(const QWidget& window, int id)
    {
        return window.findChild<QPushButton*>(QString::number(id));
    }
    // The OK button follows the title through a posted event; without delivering it here, a test
    // would still see the old state.
    static void SetTitle(Sheet& sheet, const QString& title)
    {
        sheet.GeneralPage().findChild<QLineEdit*>(QStringLiteral("1074"))->setText(title);
        QCoreApplication::sendPostedEvents();
    }
    static bool Enabled(const Sheet& sheet, int id) { return Button(sheet, id)->isEnabled(); }

    // The boxes and the opener come before the session and the context, which are built from them.
    tw::test::RecordedBoxes m_boxes;
    desktop::test::RecordedOpener m_opener;
    access::CSessionAccount m_session { m_services, *m_client, m_boxes };
    IntegrationClassContext m_context { m_session, m_boxes, m_opener, {}, {} };
};

TEST_F(IntegrationClassSheetTest, OkRefusesANameInUseExactlyAndBuildsTheResult)
{
    auto sheet = Open(Sample(), true, { QStringLiteral("Services") });
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Save Integration Class"));
    EXPECT_TRUE(Enabled(*sheet, Sheet::IDOK));
    // Leaves the General page on purpose, so that the check below proves the refused OK brings the
    // user back to the title.
    sheet->SetActivePage(Sheet::kCommonPage);
    Button(*sheet, Sheet::IDOK)->click();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetActivePage(), Sheet::kGeneralPage);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:Error|This title is already in use - enter a unqiue title.") });

    // "services" is accepted next to "Services": class names are compared with regard to case,
    // unlike the names of the routines inside a class.
    SetTitle(*sheet, QStringLiteral("services"));
    sheet->CommonPage().findChild<ui::CColorEdit*>(QStringLiteral("1167"))->setPlainText(QStringLiteral("1;\n#"));
    Button(*sheet, Sheet::IDOK)->click();
    ASSERT_EQ(sheet->result(), QDialog::Accepted);
    // Starts from the sample and changes only what was edited, so the comparison also proves that
    // the comment and the routine came through unharmed.
    CIntegrationClass expected = Sample();
    expected.SetName(QStringLiteral("services"));
    expected.GetCommonCode() = { QStringLiteral("1;"), QStringLiteral("#") };
    EXPECT_EQ(sheet->GetResult(), expected);
}

TEST_F(IntegrationClassSheetTest, AnUnchangedNameIsNotCheckedAndABlankOneKeepsOkOff)
{
    auto sheet = Open(Sample(), false, { QStringLiteral("Services") });
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Modify Integration Class"));
    SetTitle(*sheet, QStringLiteral("   "));
    EXPECT_FALSE(Enabled(*sheet, Sheet::IDOK));
    // The name is in the list of names in use, but it is the one the sheet was opened with, so no
    // box appears.
    SetTitle(*sheet, QStringLiteral("Services"));
    Button(*sheet, Sheet::IDOK)->click();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

TEST_F(IntegrationClassSheetTest, NextAndPrevWrapAroundThePages)
{
    auto sheet = Open(Sample(), false, {});
    // Routines is the last page and General the first: Next goes from the last to the first, and
    // Prev goes back again.
    sheet->SetActivePage(Sheet::kRoutinesPage);
    QCoreApplication::sendPostedEvents();
    Button(*sheet, Sheet::IDC_NEXT)->click();
    EXPECT_EQ(sheet->GetActivePage(), Sheet::kGeneralPage);
    Button(*sheet, Sheet::IDC_PREV)->click();
    EXPECT_EQ(sheet->GetActivePage(), Sheet::kRoutinesPage);
}

// The General, Common code and Routines pages, each with the sheet's own
// buttons (the Routines page with a routine being edited, as its fields are
// enabled only then): every label's letter reaches its field and no two
// controls share one but the sheet's "&Cancel" and the General page's
// "&Comment:", as their texts have it.
TEST_F(IntegrationClassSheetTest, EveryPagesMnemonicsReachOneFieldEach)
{
    auto sheet = Open(Sample(), false, {});
    Routines& routines = sheet->RoutinesPage();
    // OnEditRoutine() works on the selected row, so the routine is selected before the loop gets
    // to the Routines page.
    routines.findChild<QTreeWidget*>(QStringLiteral("1072"))->topLevelItem(0)->setSelected(true);
    for (const int page : { Sheet::kGeneralPage, Sheet::kCommonPage, Sheet::kRoutinesPage }) {
        sheet->SetActivePage(page);
        if (page == Sheet::kRoutinesPage)
            routines.OnEditRoutine();
        QCoreApplication::sendPostedEvents();
        // The second argument lists the texts that may share a letter; any other finding makes the
        // returned string non-empty.
        EXPECT_EQ(ui::test::MnemonicFaults(*sheet, { QStringLiteral("&Cancel"), QStringLiteral("&Comment:") }), "")
            << "page " << page;
    }
    // The letters act: Alt+T and Alt+C reach the routine's title and code.
    sheet->activateWindow();
    // Keyboard focus and shortcuts need an active window, so the test cannot go on before the
    // window system has made it one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    // The loop above ended on the Routines page with a routine still being edited, so both fields
    // are enabled and can take the focus.
    for (const auto& [key, id] :
        { std::pair { Qt::Key_T, Routines::IDC_TITLE }, std::pair { Qt::Key_C, Routines::IDC_CODE } }) {
        QTest::keyClick(sheet.get(), key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), routines.findChild<QWidget*>(QString::number(id))) << id;
    }
}

// The sheet opens on the title; on every page Tab runs through the page's
// controls, out of the comment, and then to the sheet's buttons. The common
// code is Perl in a code editor, where Tab is a character.
TEST_F(IntegrationClassSheetTest, TabRunsThroughEachPageBeforeTheButtons)
{
    // Opened without the fixture's Open(), as the audit's own helper brings the sheet up ready for
    // keyboard input.
    auto sheet = std::make_unique<Sheet>(nullptr, Sample(), false, QStringList(), m_context);
    ASSERT_TRUE(ui::test::OpenForKeyboard(*sheet));
    EXPECT_EQ(
        sheet->focusWidget(), sheet->findChild<QLineEdit*>(QString::number(CIntegrationClassGeneralPage::IDC_TITLE)));
    // The exception is put together from the control's own name, so it matches only the finding
    // about the common code editor. A Tab caught anywhere else still fails.
    const QString codeKeepsTab = QStringLiteral("Tab stays in ")
        + ui::test::ControlName(
            sheet->CommonPage().findChild<QWidget*>(QString::number(CIntegrationClassCommonPage::IDC_CODE)));
    for (const int page : { Sheet::kGeneralPage, Sheet::kCommonPage, Sheet::kRoutinesPage }) {
        sheet->SetActivePage(page);
        EXPECT_EQ(ui::test::FocusFaults(*sheet, { codeKeepsTab }), "") << "page " << page;
    }
}

// While a routine is open, its Save and Cancel are the only way out: the sheet's own four buttons
// and the list are disabled, so no half-edited routine can be left behind.
TEST_F(IntegrationClassSheetTest, EditingARoutineHoldsTheWizardButtonsUntilSaveOrCancel)
{
    auto sheet = Open(Sample(), false, {});
    sheet->SetActivePage(Sheet::kRoutinesPage);
    Routines& page = sheet->RoutinesPage();
    auto* list = page.findChild<QTreeWidget*>(QStringLiteral("1072"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    list->topLevelItem(0)->setSelected(true);
    page.OnEditRoutine();
    QCoreApplication::sendPostedEvents();
    // The casts give the braced list one element type, as a range-for over it needs.
    for (int id : { int(Sheet::IDOK), int(Sheet::IDCANCEL), int(Sheet::IDC_NEXT), int(Sheet::IDC_PREV) })
        EXPECT_FALSE(Enabled(*sheet, id)) << id;
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("1133"))->text(), QStringLiteral("Stop"));
    // The blanks around the title are trimmed on saving, and the code, which was not touched,
    // stays as it was.
    page.findChild<QLineEdit*>(QStringLiteral("1133"))->setText(QStringLiteral(" Halt "));
    Button(page, Routines::IDC_SAVE_ROUTINE)->click();
    QCoreApplication::sendPostedEvents();
    for (int id : { int(Sheet::IDOK), int(Sheet::IDCANCEL), int(Sheet::IDC_NEXT), int(Sheet::IDC_PREV) })
        EXPECT_TRUE(Enabled(*sheet, id)) << id;
    ASSERT_EQ(page.GetRoutines().size(), 1U);
    EXPECT_EQ(page.GetRoutines()[0].GetName(), QStringLiteral("Halt"));
    EXPECT_EQ(page.GetRoutines()[0].GetLines(), QStringList { QStringLiteral("kill 15;") });

    page.OnNewRoutine();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(Enabled(*sheet, Sheet::IDOK));
    // A new routine starts without a title, and Save stays off until it has one.
    EXPECT_FALSE(Button(page, Routines::IDC_SAVE_ROUTINE)->isEnabled());
    // Routine names clash in any case, so "HALT" is refused because of "Halt". The page stays in
    // editing, and the next title can be tried at once.
    page.findChild<QLineEdit*>(QStringLiteral("1133"))->setText(QStringLiteral("HALT"));
    Button(page, Routines::IDC_SAVE_ROUTINE)->click();
    EXPECT_EQ(m_boxes.boxes(), QStringList { QStringLiteral("error:Error|This title is already in use.") });
    EXPECT_TRUE(page.IsEditing());
    page.findChild<QLineEdit*>(QStringLiteral("1133"))->setText(QStringLiteral("Start"));
    // The text begins with a line break, so it gives two lines, the first of them empty; the blank
    // line must not be trimmed away.
    page.findChild<ui::CColorEdit*>(QStringLiteral("1054"))->setPlainText(QStringLiteral("\n# go"));
    Button(page, Routines::IDC_SAVE_ROUTINE)->click();
    ASSERT_EQ(page.GetRoutines().size(), 2U);
    EXPECT_EQ(page.GetRoutines()[1].GetLines(), (QStringList { QString(), QStringLiteral("# go") }));

    // Cancelling a new routine adds nothing, so there are still two when one is deleted below.
    page.OnNewRoutine();
    Button(page, Routines::IDC_CANCEL_ROUTINE)->click();
    EXPECT_FALSE(page.IsEditing());
    // Deleting takes the whole selection, so any row still selected is cleared first and only
    // "Halt" goes.
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    page.OnDeleteRoutine();
    ASSERT_EQ(page.GetRoutines().size(), 1U);
    EXPECT_EQ(page.GetRoutines()[0].GetName(), QStringLiteral("Start"));
}

// The same two fields serve every routine in turn, so their undo history has to end when another
// routine is loaded. Otherwise Ctrl+Z would bring the text of the routine edited before into the
// new one.
TEST_F(IntegrationClassSheetTest, ANewRoutineCannotBeUndoneIntoTheRoutineEditedBefore)
{
    auto sheet = Open(Sample(), false, {});
    sheet->SetActivePage(Sheet::kRoutinesPage);
    Routines& page = sheet->RoutinesPage();
    auto* title = page.findChild<QLineEdit*>(QStringLiteral("1133"));
    auto* code = page.findChild<ui::CColorEdit*>(QStringLiteral("1054"));
    page.findChild<QTreeWidget*>(QStringLiteral("1072"))->topLevelItem(0)->setSelected(true);
    page.OnEditRoutine();
    // Loading a routine must not count as a step to undo: Ctrl+Z at this point would empty the
    // fields.
    QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title->text(), QStringLiteral("Stop")) << "undo right after opening";
    EXPECT_EQ(code->toPlainText(), QStringLiteral("kill 15;")) << "undo right after opening";
    // Typed at the end of "Stop" this gives "Stopped". Real key events are used because they build
    // up the undo history that the next part relies on.
    QTest::keyClicks(title, QStringLiteral("ped"));
    code->moveCursor(QTextCursor::End);
    QTest::keyClicks(code, QStringLiteral(" 1;"));
    Button(page, Routines::IDC_SAVE_ROUTINE)->click();

    // Both fields now have a history from the first routine. They must open empty and still be
    // empty after Ctrl+Z.
    page.OnNewRoutine();
    QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title->text(), QString());
    EXPECT_EQ(code->toPlainText(), QString());
    QTest::keyClicks(title, QStringLiteral("Start"));
    Button(page, Routines::IDC_SAVE_ROUTINE)->click();
    ASSERT_EQ(page.GetRoutines().size(), 2U);
    EXPECT_EQ(page.GetRoutines()[0].GetName(), QStringLiteral("Stopped"));
    EXPECT_EQ(page.GetRoutines()[1].GetName(), QStringLiteral("Start"));
    EXPECT_TRUE(page.GetRoutines()[1].GetLines().isEmpty());
}

// A class's routines are run by name, the first of that name: an edited
// routine renamed to another's name would leave one of them unreachable.
TEST_F(IntegrationClassSheetTest, AnEditedRoutineCannotTakeAnotherRoutinesName)
{
    CIntegrationClass shown = Sample();
    shown.AddNewRoutine(QStringLiteral("Start"), { QStringLiteral("fork;") });
    auto sheet = Open(shown, false, {});
    sheet->SetActivePage(Sheet::kRoutinesPage);
    Routines& page = sheet->RoutinesPage();
    auto* list = page.findChild<QTreeWidget*>(QStringLiteral("1072"));
    auto* title = page.findChild<QLineEdit*>(QStringLiteral("1133"));
    // Row 1 is "Start", the routine added after the sample's "Stop".
    list->topLevelItem(1)->setSelected(true);
    page.OnEditRoutine();
    // Differs from "Stop" only in case and is refused all the same; editing goes on.
    title->setText(QStringLiteral("stop"));
    Button(page, Routines::IDC_SAVE_ROUTINE)->click();
    EXPECT_EQ(m_boxes.boxes(), QStringList { QStringLiteral("error:Error|This title is already in use.") });
    EXPECT_TRUE(page.IsEditing());

    // Its own name in another case is no clash.
    title->setText(QStringLiteral("START"));
    Button(page, Routines::IDC_SAVE_ROUTINE)->click();
    EXPECT_FALSE(page.IsEditing());
    // Saving the routine releases the sheet's buttons through a posted event, and a click on a
    // button that is still disabled would do nothing.
    QCoreApplication::sendPostedEvents();
    Button(*sheet, Sheet::IDOK)->click();
    ASSERT_EQ(sheet->result(), QDialog::Accepted);
    const std::vector<CIntegrationRoutine>& routines = sheet->GetResult().GetRoutines();
    ASSERT_EQ(routines.size(), 2U);
    // The renamed routine keeps its place and its code.
    EXPECT_EQ(routines[0].GetName(), QStringLiteral("Stop"));
    EXPECT_EQ(routines[1].GetName(), QStringLiteral("START"));
    EXPECT_EQ(routines[1].GetLines(), QStringList { QStringLiteral("fork;") });
}

TEST_F(IntegrationClassSheetTest, DeleteTakesEverySelectedRoutine)
{
    CIntegrationClass shown = Sample();
    shown.AddNewRoutine(QStringLiteral("Start"), { QStringLiteral("fork;") });
    shown.AddNewRoutine(QStringLiteral("Pause"), { QStringLiteral("sleep 1;") });
    auto sheet = Open(shown, false, {});
    sheet->SetActivePage(Sheet::kRoutinesPage);
    Routines& page = sheet->RoutinesPage();
    auto* list = page.findChild<QTreeWidget*>(QStringLiteral("1072"));
    // Rows 0 and 2 are selected with row 1 between them. Removing one shifts the rows after it, so
    // a deletion that did not allow for that would take the wrong routine; only "Start" may
    // remain.
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    QAction* remove = page.Commands().Action(Routines::ID_DELETE_ROUTINE);
    // Brings the command's state up to date by hand. Triggering a disabled action does nothing, so
    // the next check makes sure that the deletion really runs.
    page.Commands().UpdateCommandUI({ remove }, true);
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    ASSERT_EQ(page.GetRoutines().size(), 1U);
    EXPECT_EQ(page.GetRoutines()[0].GetName(), QStringLiteral("Start"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Start"));
}

TEST_F(IntegrationClassSheetTest, ThePagesCarryTheirToolbarsAndTheRoutineImage)
{
    const std::optional<ui::ToolbarResource> routines = ui::LoadToolbarResource(ui::IDR_INTEGRATION_ROUTINES);
    const std::optional<ui::ToolbarResource> common = ui::LoadToolbarResource(ui::IDR_INTEGRATION_COMMON);
    // Both must have loaded, as the lines below reach into them without asking again.
    ASSERT_TRUE(routines.has_value() && common.has_value());
    EXPECT_EQ(routines->items.size(), 9);
    EXPECT_FALSE(routines->image(7).isNull());
    EXPECT_EQ(common->items.size(), 5);
    EXPECT_FALSE(common->image(4).isNull());
    auto sheet = Open(Sample(), false, {});
    EXPECT_TRUE(sheet->RoutinesPage().Commands().HasHandler(Routines::ID_NEW_ROUTINE));
    EXPECT_TRUE(sheet->CommonPage().Commands().HasHandler(33716));
    const auto* list = sheet->RoutinesPage().findChild<QTreeWidget*>(QStringLiteral("1072"));
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
}

TEST_F(IntegrationClassSheetTest, CodeStaysReadOnlyForAProfileWithoutGuiScripts)
{
    for (const auto& [user, editable] : { std::pair { "ann", true }, std::pair { "bob", false } }) {
        // Logs on before opening, so that the sheet is built under this user's rights.
        LogOnAs(user);
        auto sheet = Open(Sample(), false, {});
        EXPECT_EQ(sheet->CommonPage().findChild<ui::CColorEdit*>(QStringLiteral("1167"))->isEnabled(), editable)
            << user;
        Routines& page = sheet->RoutinesPage();
        page.OnNewRoutine();
        EXPECT_EQ(page.findChild<ui::CColorEdit*>(QStringLiteral("1054"))->isEnabled(), editable) << user;
        // The right concerns code only: the user without it can still give a routine a title.
        EXPECT_TRUE(page.findChild<QLineEdit*>(QStringLiteral("1133"))->isEnabled()) << user;
    }
}

// The routine's code commands follow the code edit: a profile without GUI
// scripts finds their buttons off while it edits a routine, and what it saves
// after pressing import, insert or the outside editor keeps the routine's
// code; one with the right changes it through the same button.
TEST_F(IntegrationClassSheetTest, TheCodeChangingCommandsNeedTheRightToEditGuiScripts)
{
    // Must outlive the registration on the next line, which holds its address.
    CProgramFolders programFolders;
    const ServiceRootRegistration root { { .programFolders = &programFolders } };
    const test::AppendingEditor editor;
    QTemporaryDir folder;
    const QString chosen = folder.filePath(QStringLiteral("routine.txt"));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("from the file\n") > 0);
    // Closing writes the buffered text out, so the commands can read it from disk.
    file.close();
    // Replaces the file dialog with a fixed answer. The path is captured by reference and lives as
    // long as the test body.
    m_context.editingHooks.chooseFile = [&chosen](QWidget*, const QString&, bool) { return chosen; };
    m_context.editingHooks.waitForEditor = [](QWidget* parent, QProcess& running) {
        return ui::EditorWaitDialog(parent, running, std::chrono::milliseconds(0)).Wait();
    };
    const QStringList kept { QStringLiteral("kill 15;") };
    // Pairs each command with the code it must leave, starting from "kill 15;". The first replaces
    // the code with the file's line, the second puts that line in front of it, and the third has
    // the outside editor add a line at the end. The file's closing line break does not give an
    // extra empty line.
    const struct {
        int command;
        QStringList changed;
    } kCases[] = {
        { 33714, { QStringLiteral("from the file") } },
        { 33715, { QStringLiteral("from the file"), QStringLiteral("kill 15;") } },
        { 33712, { QStringLiteral("kill 15;"), QStringLiteral("added by the editor") } },
    };
    // Two users times three commands gives six runs, each on a fresh sheet, so no run sees the
    // code changed by another.
    for (const auto& [user, editable] : { std::pair { "ann", true }, std::pair { "bob", false } }) {
        LogOnAs(user);
        for (const auto& [command, changed] : kCases) {
            // Names the user and the command in every failure from this run.
            SCOPED_TRACE(std::string(user) + " " + std::to_string(command));
            auto sheet = Open(Sample(), false, {});
            sheet->SetActivePage(Sheet::kRoutinesPage);
            Routines& page = sheet->RoutinesPage();
            page.findChild<QTreeWidget*>(QStringLiteral("1072"))->topLevelItem(0)->setSelected(true);
            QToolBar* bar = page.GetCommandBar();
            ASSERT_NE(bar, nullptr);
            // Goes through the toolbar's real buttons and does not call the handlers, because the
            // state of the buttons is what is being tested.
            const auto button = [&page, bar](int id) { return bar->widgetForAction(page.Commands().Action(id)); };
            // The toolbar is updated in idle passes, so the edit button turns on only some time
            // after the row was selected.
            ASSERT_TRUE(QTest::qWaitFor([&] { return button(Routines::ID_EDIT_ROUTINE)->isEnabled(); }));
            QTest::mouseClick(button(Routines::ID_EDIT_ROUTINE), Qt::LeftButton);
            ASSERT_TRUE(page.IsEditing());
            // The idle pass that turns the edit command off has also set the code commands.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !button(Routines::ID_EDIT_ROUTINE)->isEnabled(); }));
            EXPECT_EQ(button(command)->isEnabled(), editable);
            EXPECT_EQ(button(33716)->isEnabled(), editable);
            auto* code = page.findChild<ui::CColorEdit*>(QStringLiteral("1054"));
            // Sent for both users. A disabled button ignores the click, so for "bob" the code must
            // stay as it is.
            QTest::mouseClick(button(command), Qt::LeftButton);
            // Only a permitted command changes the text, and the outside editor takes its time, so
            // the wait lasts up to ten seconds. For the other user there is no change to wait for.
            if (editable) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return code->toPlainText() != QStringLiteral("kill 15;"); }, 10000));
            }
            Button(page, Routines::IDC_SAVE_ROUTINE)->click();
            QCoreApplication::sendPostedEvents();
            Button(*sheet, Sheet::IDOK)->click();
            ASSERT_EQ(sheet->result(), QDialog::Accepted);
            ASSERT_EQ(sheet->GetResult().GetRoutines().size(), 1U);
            // Checks the class returned by the sheet, so the code is followed through Save and OK
            // and not just in the edit field.
            EXPECT_EQ(sheet->GetResult().GetRoutines()[0].GetLines(), editable ? changed : kept);
        }
    }
}

TEST_F(IntegrationClassSheetTest, TheStoreCreatesAndEditsClassesThroughTheRegisteredSheet)
{
    IntegrationClassSheetEditor editor(nullptr, m_context);
    // The registry belongs to the fixture and outlives this local editor, so the entry is removed
    // at the end of the test.
    m_fixed.Editors().add(kIntegrationClasses, editor);
    CIntegrationClasses store(m_services);
    // Has to run before New() or Edit(), which block in the modal sheet. The zero timer fires in
    // that sheet's event loop and fills it in from there.
    const auto answer = [](const QString& title) {
        QTimer::singleShot(0, [title] {
            auto* sheet = qobject_cast<Sheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            sheet->GeneralPage().findChild<QLineEdit*>(QStringLiteral("1074"))->setText(title);
            // A new class has no name at first, so OK is off. The posted event that turns it on
            // must be delivered before the click, or the click is lost and the sheet stays open.
            QCoreApplication::sendPostedEvents();
            sheet->findChild<QPushButton*>(QStringLiteral("1"))->click();
        });
    };
    answer(QStringLiteral("Printers"));
    ASSERT_TRUE(store.New());
    ASSERT_EQ(store.GetCount(), 1);
    EXPECT_EQ(store.GetAt(0)->GetName(), QStringLiteral("Printers"));
    // A new class starts with a comment naming the time and the logged-on user. The services give
    // a fixed time, so it can be compared as plain text.
    EXPECT_EQ(store.GetAt(0)->GetComment(), QStringList { QStringLiteral("Created 2024-03-05 14:03:09 by ann") });
    answer(QStringLiteral("Print queues"));
    ASSERT_TRUE(store.Edit(QStringLiteral("Printers")));
    EXPECT_EQ(store.GetAt(0)->GetName(), QStringLiteral("Print queues"));
    m_fixed.Editors().remove(kIntegrationClasses);
}

TEST_F(IntegrationClassSheetTest, ADoubleClickInTheCommonCodeHandsItToTheOutsideEditorAndTakesTheResultBack)
{
    CProgramFolders programFolders;
    const ServiceRootRegistration root { { .programFolders = &programFolders } };
    const test::AppendingEditor editor;
    // Set before the sheet is opened, as the sheet gets its context on construction. The hook
    // waits for the running editor process and passes on the outcome.
    m_context.editingHooks.waitForEditor = [](QWidget* parent, QProcess& running) {
        return ui::EditorWaitDialog(parent, running, std::chrono::milliseconds(0)).Wait();
    };
    // The name in use is the class's own and stays unchanged, so OK is not held up by a clash.
    auto sheet = Open(Sample(), false, { QStringLiteral("Services") });
    sheet->SetActivePage(Sheet::kCommonPage);
    auto* code = sheet->CommonPage().findChild<ui::CColorEdit*>(QStringLiteral("1167"));
    ASSERT_NE(code, nullptr);
    // Sent to the viewport, the part of the text widget that receives mouse events.
    QTest::mouseDClick(code->viewport(), Qt::LeftButton);
    const QString edited = QStringLiteral("use strict;\nadded by the editor");
    // The outside editor is a separate process, so the test polls for the exact text and shows
    // what was there if the time runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return code->toPlainText() == edited; }, 10000))
        << code->toPlainText().toStdString();
    Button(*sheet, Sheet::IDOK)->click();
    ASSERT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(sheet->GetResult().GetCommonCode(),
        (QStringList { QStringLiteral("use strict;"), QStringLiteral("added by the editor") }));
}

} // namespace integration_class_sheet_test
} // namespace tw::definitions
