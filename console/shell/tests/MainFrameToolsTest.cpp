// The main frame's commands that open other parts' windows or start
// outside programs, the customisation of its command bars, and the one
// table of their enable rules.

#include "console/access/UserAccounts.h"
#include "console/access/ui/MasterProfileCommand.h"
#include "console/app/ConsoleServices.h"
#include "console/core/tests/LogCapture.h"
#include "console/customdisplay/CusDspList.h"
#include "console/definitions/ui/LoadingDefinitionsDlg.h"
#include "console/frame/CommandShortcuts.h"
#include "console/guiservices/CLogfileFrame.h"
#include "console/mappings/MappingKinds.h"
#include "console/mappings/Mappings.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/tests/TreeDump.h"
#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"
#include "console/selection/ui/CSelectionDlg.h"
#include "console/settings/ApplicationState.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/FrameCommandRules.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/shell/tests/ProgramFolderStandIn.h"
#include "console/shell/ui/CMarqueeStatusBar.h"
#include "console/shell/ui/MainFrameLayout.h"
#include "console/ui/BusyState.h"
#include "console/ui/CMyXTPCustomizeSheet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace tw::shell {
namespace main_frame_tools_test {

// Notes the parent of each "Loading Definitions" window as it shows, and
// whether the console was busy then.
class LoadWindowWatch final : public QObject {
public:
    // An event filter on the application object sees the events of every widget in the GUI thread
    // before the widget does, so the loading window can be caught although the command creates it
    // and no test holds a pointer to it.
    LoadWindowWatch() { qApp->installEventFilter(this); }
    ~LoadWindowWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The busy state is sampled at the moment of the Show event. A check after the command has
        // returned would come too late, since the reload has given the state back by then.
        if (event->type() == QEvent::Show && qobject_cast<definitions::CLoadingDefinitionsDlg*>(watched) != nullptr)
            shown.append({ static_cast<QWidget*>(watched)->parentWidget(), ui::CBusyState::IsBusy() });
        // The base class returns false, so the event goes on to its receiver; returning true for a
        // Show event would keep it from the window.
        return QObject::eventFilter(watched, event);
    }
    // One entry for each showing, in order, so that a window shown twice or not at all makes the
    // comparison with a one-entry list fail. The parent pointers are compared and not followed.
    QList<std::pair<QWidget*, bool>> shown;
};

class MainFrameToolsTest : public test::MainFrameFixture {
protected:
    // The privileges the frame's tool commands need.
    static QList<int> ToolPrivileges() { return { 1, 3, 4, 5, 20, 32, 33 }; }

    // Passed to LogOnAs as the step that shapes the account, as is OwnNothing. The two are
    // opposites, and the pair gives the enable table its rows that change with the account's own
    // settings and agent definitions.
    static void OwnEverything(access::CUserAccount& account)
    {
        account.SetManageOwnSettings(true);
        account.SetAgentDefinitionsType(0);
    }
    // Its agent definitions those of another account (here its own name).
    static void OwnNothing(access::CUserAccount& account)
    {
        account.SetManageOwnSettings(false);
        account.SetAgentDefinitionsType(1);
        account.SetAgentDefinitionsAccount(account.GetUserName());
    }
};

TEST(FrameCommandRulesTest, ACommandNeedsEveryConditionOfItsRowAndNoneWithoutOne)
{
    for (const FrameCommandRule& rule : FrameCommandRules()) {
        EXPECT_TRUE(IsFrameCommandEnabled(rule.command, rule.conditions)) << rule.command;
        // Walks the condition bits from the lowest up. With conditions 5 (binary 101) it visits 1,
        // 2 and 4, skips 2, and expects the command to be off with 4 alone and with 1 alone. The
        // test for zero ends the loop when the top bit is in use: the shift then yields 0, which
        // would otherwise stay below the limit for good.
        for (unsigned bit = 1; bit != 0 && bit <= rule.conditions; bit <<= 1) {
            if ((rule.conditions & bit) != 0) {
                EXPECT_FALSE(IsFrameCommandEnabled(rule.command, rule.conditions & ~bit)) << rule.command << " " << bit;
            }
        }
    }
    // Zero is the strictest input, with no condition met at all, so a command that is enabled here
    // demands none of them.
    EXPECT_TRUE(IsFrameCommandEnabled(33613, 0)) << "its privilege alone";
    EXPECT_TRUE(IsFrameCommandEnabled(57664, 0));
}

TEST_F(MainFrameToolsTest, TheEnableRulesOfTheFrameCommandsAsOneTable)
{
    struct Row {
        int command;
        bool bare; // no central storage, nothing of its own, no window
        bool full; // central, own settings and agents, a window, publishing offered
        bool withoutPrivileges; // as full, without any privilege
    };
    // Reading across a row shows what a command depends on. ID_AGENTS goes from true to false
    // between the last two columns, so it needs a privilege, while ID_SETTINGS stays true there
    // and is held back in the first column by its conditions alone. When a rule changes, its row
    // here has to change with it.
    const Row rows[] = {
        { CMainFrame::ID_AGENTS, false, true, false },
        { CMainFrame::ID_SETTINGS, false, true, true },
        { CMainFrame::ID_WEB_SETTINGS, false, true, true },
        { CMainFrame::ID_CUSTOMIZE, false, true, true },
        { CMainFrame::ID_VIEW_ALARM_BAR, true, true, true },
        { CMainFrame::ID_FULL_SCREEN, true, true, true },
        { CMainFrame::ID_FULL_SIZE, false, true, true },
        { CMainFrame::ID_CLOSE_ALL_WINDOWS, false, true, true },
        { CMainFrame::ID_TEST_EVENT, true, true, false },
        { CMainFrame::ID_DATABASE_STATUS, false, true, false },
        { CMainFrame::ID_DATABASE_STATUS_AGAIN, false, true, false },
        { CMainFrame::ID_DATA_SOURCES, false, true, false },
        // No library mapping, no web publishing.
        { CMainFrame::ID_RELOAD_MAPPINGS, false, false, false },
        { CMainFrame::ID_LIBRARY_MAPPINGS, true, true, false },
        { CMainFrame::ID_WEB_DISPLAY, false, false, false },
        { CMainFrame::ID_WEB_REFRESH, false, false, false },
        // The frame never started, so the web browser may not be used.
        { CMainFrame::ID_EXPORT_MODULE, false, false, false },
        { CMainFrame::ID_IMPORT_MODULE, true, true, false },
        { CMainFrame::ID_REPORTS_CENTRAL_1, false, true, false },
        { CMainFrame::ID_REPORTS_CENTRAL_2, false, true, false },
        // The system-information tools of Windows are not here.
        { 32855, false, false, false },
        { 32854, false, false, false },
    };
    // One frame serves all three states. The account, storage and preferences change underneath
    // it, so the test also shows that the rules are worked out anew and not fixed when the frame
    // is made.
    const auto frame = MakeFrame();
    frame->show();
    // The column is a pointer to a member of Row, so the same loop can read any of the three:
    // check(&Row::bare, "bare") compares against row.bare.
    const auto check = [&](bool Row::*column, const char* state) {
        for (const Row& row : rows) {
            const bool enabled = row.*column;
            EXPECT_EQ(Updated(*frame, row.command).isEnabled(), enabled) << state << " " << row.command;
            // Just the disabled commands are run. Running an enabled one, such as the alarm bar
            // toggle, would change the frame that the later rows and states are checked on. The
            // expectation is merely "not Ran", because a command can be stopped as Disabled or as
            // Refused.
            if (!enabled) {
                const CommandRouter::Outcome outcome = frame->Router().Execute(row.command);
                EXPECT_NE(outcome, CommandRouter::Outcome::Ran) << state << " " << row.command;
            }
        }
    };

    // This account has all the tool privileges, so a false in the bare column comes from an unmet
    // condition and not from a missing one of those rights.
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), ToolPrivileges(), OwnNothing);
    m_services.applicationState().SetCentralStorage(false);
    check(&Row::bare, "bare");

    LogOnAs(QStringLiteral("bea"), QStringLiteral("secret"), ToolPrivileges(), OwnEverything);
    m_services.applicationState().SetCentralStorage(true);
    m_services.prefs().SetValue(settings::kWebEnablePublishing, 1);
    // The window commands need an open window. The assertion ends the test here if there is none,
    // as their rows would then fail for a reason that has nothing to do with the rules. The window
    // stays open for the third state too.
    ASSERT_NE(frame->OpenLogWindow(), nullptr);
    check(&Row::full, "full");

    // A stale item is refused when it runs.
    LogOnAs(QStringLiteral("cyd"), QStringLiteral("secret"), {}, OwnEverything);
    // Apart from the logged-on account, nothing has changed since the full state, and that account
    // is shaped by the same OwnEverything. What differs between the two columns is therefore down
    // to the privileges.
    check(&Row::withoutPrivileges, "without privileges");
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_AGENTS), CommandRouter::Outcome::Refused);
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_DATA_SOURCES), CommandRouter::Outcome::Refused);
    m_services.applicationState().SetCentralStorage(false);
}

TEST_F(MainFrameToolsTest, RuntimeInstallationHasNoAlarmBarCommand)
{
    // The argument asks for a runtime installation. The enable table expects this command to be on
    // even in its bare state, so it is the installation kind that turns it off here.
    const auto frame = MakeFrame(true);
    EXPECT_FALSE(Updated(*frame, CMainFrame::ID_VIEW_ALARM_BAR).isEnabled());
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_VIEW_ALARM_BAR), CommandRouter::Outcome::Disabled);
}

TEST_F(MainFrameToolsTest, TheAlarmBarTogglesWithItsCheckMark)
{
    const auto frame = MakeFrame();
    frame->show();
    EXPECT_FALSE(frame->IsAlarmBarVisible());
    EXPECT_FALSE(Updated(*frame, CMainFrame::ID_VIEW_ALARM_BAR).isChecked());
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_VIEW_ALARM_BAR), CommandRouter::Outcome::Ran);
    EXPECT_TRUE(frame->IsAlarmBarVisible());
    EXPECT_TRUE(Updated(*frame, CMainFrame::ID_VIEW_ALARM_BAR).isChecked());
    // The second run takes the same path as the first, which shows that the command toggles the
    // bar and does not merely show it.
    frame->Router().Execute(CMainFrame::ID_VIEW_ALARM_BAR);
    EXPECT_FALSE(frame->IsAlarmBarVisible());
}

TEST_F(MainFrameToolsTest, TheWindowsOfPartsNotBuiltSaySo)
{
    // The account, storage and publishing are those of the full state of the enable table. Without
    // them some of these commands would be stopped before they ran and would log nothing.
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), ToolPrivileges(), OwnEverything);
    m_services.applicationState().SetCentralStorage(true);
    m_services.prefs().SetValue(settings::kWebEnablePublishing, 1);
    const auto frame = MakeFrame();
    const struct {
        int command;
        const char* line;
    } rows[] = {
        { CMainFrame::ID_AGENTS, "The agent definitions dialog is not part of this build." },
        { CMainFrame::ID_SETTINGS, "The settings sheet is not part of this build." },
        { CMainFrame::ID_WEB_SETTINGS, "The settings sheet is not part of this build." },
        { CMainFrame::ID_CUSTOMIZE, "The appearance sheet is not part of this build." },
        { CMainFrame::ID_TEST_EVENT, "The test event sheet is not part of this build." },
        { CMainFrame::ID_DATABASE_STATUS, "The ODBC database status is not part of this build." },
        { CMainFrame::ID_DATABASE_STATUS_AGAIN, "The ODBC database status is not part of this build." },
        { CMainFrame::ID_LIBRARY_MAPPINGS, "The library mappings dialog is not part of this build." },
        { CMainFrame::ID_IMPORT_MODULE, "The module import wizard is not part of this build." },
    };
    for (const auto& row : rows) {
        // A fresh capture for each row ties the line to the command just run. The two settings
        // commands share one text, as do the two database status commands, so with a common
        // capture the second of a pair could pass on the entry of the first.
        tw::test::LogCapture log(m_services.diagnosticLog());
        EXPECT_EQ(frame->Router().Execute(row.command), CommandRouter::Outcome::Ran) << row.command;
        EXPECT_TRUE(NotAvailable(log).contains(QString::fromLatin1(row.line))) << row.command;
    }
    // These commands report through the diagnostic log alone; a message box from any of them would
    // fail the test here.
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    m_services.applicationState().SetCentralStorage(false);
}

TEST_F(MainFrameToolsTest, TheDataSourceToolStartsFromTheProgramFolderWithoutAShell)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), ToolPrivileges());
    m_services.applicationState().SetCentralStorage(true);
    const auto frame = MakeFrame();
    // The two parts are joined as they are, so the folder or the tool name has to bring the
    // separator. The error box and the log entry are expected to spell the path in the same way.
    const QString program
        = m_services.programFolders().GetProgramFolder() + QLatin1StringView(CMainFrame::kDataSourceTool);
    {
        const test::ProgramFolderStandIn tool(
            m_services.programFolders().GetProgramFolder(), CMainFrame::kDataSourceTool);
        EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_DATA_SOURCES), CommandRouter::Outcome::Ran);
        EXPECT_EQ(tool.Recorded(), QStringList()) << "started alone, without arguments";
        // An empty argument list alone could not tell a start without arguments from no start at
        // all, so this is asked as well.
        EXPECT_TRUE(tool.HasRun());
        EXPECT_TRUE(m_boxes.boxes().isEmpty());
    }

    // Without it: an error entry and the box.
    tw::test::LogCapture log(m_services.diagnosticLog());
    // The outcome is still Ran, although the tool is missing. It tells that the command's handler
    // was reached, not that the handler succeeded, so the failure has to be looked for in the box
    // and the log.
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_DATA_SOURCES), CommandRouter::Outcome::Ran);
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    // A recorded box reads "kind:title|text". The beginning is compared exactly and the rest by
    // one phrase, which leaves the wording around that phrase free.
    const QString prefix = QStringLiteral("error:Starting ODBC Configuration Tool|Error starting \"") + program
        + QStringLiteral("\" -\n \n");
    EXPECT_TRUE(m_boxes.boxes().first().startsWith(prefix)) << m_boxes.boxes().first().toStdString();
    EXPECT_TRUE(m_boxes.boxes().first().contains(QStringLiteral("cannot find the file")))
        << m_boxes.boxes().first().toStdString();
    const std::vector<const CLogEntry*> entries = log.WithTitle(QStringLiteral("Starting ODBC Configuration Tool"));
    ASSERT_EQ(entries.size(), 1u);
    // value() gives an empty string for a line that is not there, so an entry that is too short
    // fails the comparison instead of reading past the end of the list.
    EXPECT_EQ(entries.front()->GetLines().value(0), program);
    EXPECT_TRUE(entries.front()->GetLines().value(1).contains(QStringLiteral("cannot find the file")));
    m_services.applicationState().SetCentralStorage(false);
}

TEST_F(MainFrameToolsTest, ReloadingTheMappedDefinitionsShowsTheLoadingWindowOverTheFrameWhileBusy)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), ToolPrivileges());
    // The account is saved before anything is mapped to it, so the mapping below names a user that
    // exists in the stored accounts. The mapping in turn is what makes the reload command
    // available.
    access::CUserAccounts accounts(m_services.definitionServices());
    access::CUserAccount bob;
    bob.SetUserName(QStringLiteral("bob"));
    accounts.Add(bob);
    QString error;
    ASSERT_TRUE(accounts.Save(error)) << error.toStdString();
    const auto frame = MakeFrame();
    m_services.mappings().MapUser(QStringLiteral("bob"), definitions::kMappedDosCommands);
    ASSERT_EQ(m_services.mappings().GetCount(), 1);

    // Added after the frame was made, so that finding it in the tree at the end speaks for a new
    // filling during the reload and not for the first one.
    customdisplay::CCusDspDef display;
    display.SetTitle(QStringLiteral("Disks"));
    m_services.customDisplays().Add(display);

    // Installed just before the command, so that a loading window shown during the preparation
    // above is not counted.
    LoadWindowWatch watch;
    ASSERT_TRUE(Updated(*frame, CMainFrame::ID_RELOAD_MAPPINGS).isEnabled());
    // The busy state is the process's: the reload gives back what it took.
    const bool busyBefore = ui::CBusyState::IsBusy();
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_RELOAD_MAPPINGS), CommandRouter::Outcome::Ran);
    EXPECT_EQ(watch.shown, (QList<std::pair<QWidget*, bool>> { { frame.get(), true } }));
    EXPECT_EQ(ui::CBusyState::IsBusy(), busyBefore);
    const selection::CSelectOptionBarTreeCtrl& tree = *frame->GetSelectionBar()->Tree(selection::kDisplaysCategory);
    EXPECT_TRUE(
        selection::test::FindNode(tree.Model(), { QStringLiteral("Own Library"), QStringLiteral("Disks") }).isValid())
        << "the main pane was filled again";
}

TEST_F(MainFrameToolsTest, MasterProfileIsOfferedToTheAccessManagersAndRunOnlyForSystem)
{
    // The right to manage access control is enough to have the command offered. The name of the
    // account is looked at when the command runs, so "ann" reaches the handler, gets Ran as the
    // outcome, and is turned away by the error box.
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { int(Privilege::ManageUserAccessControl) });
    const auto frame = MakeFrame();
    ASSERT_TRUE(Updated(*frame, access::MasterProfileCommand::kCommand).isEnabled());
    EXPECT_EQ(frame->Router().Execute(access::MasterProfileCommand::kCommand), CommandRouter::Outcome::Ran);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList {
            QStringLiteral("error:Master Profile|Only the KOR 'System' account can modify the Master Profile") });
}

TEST_F(MainFrameToolsTest, MasterProfileIsNotOfferedWithoutTheRight)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = MakeFrame();
    EXPECT_FALSE(Updated(*frame, access::MasterProfileCommand::kCommand).isEnabled());
    EXPECT_NE(frame->Router().Execute(access::MasterProfileCommand::kCommand), CommandRouter::Outcome::Ran);
    // No box appears, because the command is stopped before its handler; the handler's own message
    // about the System account must not show here.
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

// The frame shown and active, so that its keys reach it.
class CustomizeBarsTest : public MainFrameToolsTest {
protected:
    void SetUp() override
    {
        MainFrameToolsTest::SetUp();
        LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
        m_frame = MakeFrame();
        m_frame->show();
        m_frame->activateWindow();
        // A fatal failure in SetUp makes googletest skip the test body, so no test sends keys to a
        // frame that is not active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    }
    void TearDown() override
    {
        // The frame has to go before the base class takes down what it set up. Left to the
        // member's own destructor, it would outlive the base TearDown.
        m_frame.reset();
        MainFrameToolsTest::TearDown();
    }

    // Runs the Customize command; once its sheet is up, lets `edit` change
    // it and presses `button`.
    void Customize(const std::function<void(ui::CMyXTPCustomizeSheet&)>& edit, QDialogButtonBox::StandardButton button)
    {
        bool driven = false;
        // The sheet is modal, so Execute below does not return until it closes. The timer is
        // queued first and fires in the sheet's own event loop, where the sheet can be found as
        // the active modal widget. It can use the local variables by reference because this
        // function is still waiting in Execute.
        QTimer::singleShot(0, m_frame.get(), [&] {
            auto* sheet = qobject_cast<ui::CMyXTPCustomizeSheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Customize"));
            edit(*sheet);
            sheet->findChild<QDialogButtonBox*>()->button(button)->click();
            driven = true;
        });
        EXPECT_EQ(m_frame->Router().Execute(CMainFrame::ID_CUSTOMIZE_BARS), CommandRouter::Outcome::Ran);
        // A failed ASSERT in the timer's lambda leaves just the lambda. This flag shows whether it
        // got as far as pressing the button.
        EXPECT_TRUE(driven);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The sheet took the activation away. The tests send keys right after this call, so the
        // frame is made active again first.
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    }

    // Gives the "&Alarm Bar" command `key` on the Keyboard page.
    void GiveAlarmBarKey(const QKeySequence& key, QDialogButtonBox::StandardButton button)
    {
        Customize(
            [&](ui::CMyXTPCustomizeSheet& sheet) {
                // The options page, the last, is the restricted one.
                const auto* large
                    = sheet.findChild<QCheckBox*>(QString::number(ui::CMyXTPCustomizeSheet::IDC_LARGE_ICONS));
                ASSERT_NE(large, nullptr);
                EXPECT_FALSE(large->isEnabled());
                const QList<QListWidgetItem*> rows
                    = sheet.CommandList()->findItems(QStringLiteral("Alarm Bar"), Qt::MatchExactly);
                // The sheet lists the command without the ampersand of its menu text. Exactly one
                // match is needed, or the key could go to another command.
                ASSERT_EQ(rows.size(), 1);
                // The row must be selected before the key is set, since the key edit works on the
                // command that is current in the list.
                sheet.CommandList()->setCurrentItem(rows.first());
                sheet.ShortcutEdit()->setKeySequence(key);
            },
            button);
    }

    // Looked up on each call and not kept, because a test may replace the frame and its shortcuts
    // with it.
    const CommandShortcuts& Shortcuts() const { return *m_frame->findChild<CommandShortcuts*>(); }

    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(CustomizeBarsTest, AKeyGivenOnTheSheetRunsTheCommandInTheFrameAfterOk)
{
    const CCommandTexts::AcceleratorTable before = Shortcuts().Installed();
    GiveAlarmBarKey(QKeySequence(Qt::CTRL | Qt::Key_F12), QDialogButtonBox::Ok);

    const CCommandTexts::AcceleratorTable after = Shortcuts().Installed();
    EXPECT_TRUE(after.contains(CCommandTexts::Accelerator { Qt::CTRL | Qt::Key_F12, CMainFrame::ID_VIEW_ALARM_BAR }));
    // One more entry, because the key was free and the command had none to give up. With a key
    // already in use the number would stay the same, as in the F9 tests.
    EXPECT_EQ(after.size(), before.size() + 1);
    // Qt menus show the text after a tab as the shortcut, so the key can be seen in the menu
    // although the action itself holds none.
    EXPECT_TRUE(m_frame->Router()
                    .Bars()
                    .Action(CMainFrame::ID_VIEW_ALARM_BAR)
                    ->text()
                    .endsWith(u'\t' + QKeySequence(Qt::CTRL | Qt::Key_F12).toString(QKeySequence::NativeText)));
    // The actions keep no key of their own: the frame's accelerator alone has it.
    EXPECT_TRUE(m_frame->Router().Bars().Action(CMainFrame::ID_VIEW_ALARM_BAR)->shortcut().isEmpty());
    ASSERT_FALSE(m_frame->IsAlarmBarVisible());
    QTest::keyClick(m_frame.get(), Qt::Key_F12, Qt::ControlModifier);
    EXPECT_TRUE(m_frame->IsAlarmBarVisible());
    QTest::keyClick(m_frame.get(), Qt::Key_F12, Qt::ControlModifier);
    EXPECT_FALSE(m_frame->IsAlarmBarVisible());
}

TEST_F(CustomizeBarsTest, AKeyOfAnotherCommandMovesToTheOneGivenIt)
{
    // F9 is the "&Display Cycler" key.
    ASSERT_TRUE(Shortcuts().Installed().contains(CCommandTexts::Accelerator { Qt::Key_F9, 32876 }));
    GiveAlarmBarKey(QKeySequence(Qt::Key_F9), QDialogButtonBox::Ok);
    const CCommandTexts::AcceleratorTable after = Shortcuts().Installed();
    EXPECT_TRUE(after.contains(CCommandTexts::Accelerator { Qt::Key_F9, CMainFrame::ID_VIEW_ALARM_BAR }));
    // The key must leave its old command. With both entries in the table, one key would stand for
    // two commands.
    EXPECT_FALSE(after.contains(CCommandTexts::Accelerator { Qt::Key_F9, 32876 }));
    QTest::keyClick(m_frame.get(), Qt::Key_F9);
    EXPECT_TRUE(m_frame->IsAlarmBarVisible());
}

// The keys given on the sheet are kept in the order of its command list,
// so the layout file lists them the same way in every run.
TEST_F(CustomizeBarsTest, KeysGivenTogetherKeepTheOrderOfTheCommandList)
{
    QList<QKeyCombination> given; // by row of the command list
    Customize(
        [&](ui::CMyXTPCustomizeSheet& sheet) {
            // The loop below relies on twelve rows. Twelve keys also make a lucky pass very
            // unlikely: a container with no order of its own would have 12!, or 479,001,600,
            // arrangements to choose from.
            ASSERT_GE(sheet.CommandList()->count(), 12);
            for (int row = 0; row < 12; ++row) {
                // The function key codes follow one another, so row 0 gets F1 and row 11 gets F12,
                // each with Ctrl, Alt and Shift.
                given.append(QKeyCombination(Qt::CTRL | Qt::ALT | Qt::SHIFT, Qt::Key(Qt::Key_F1 + row)));
                sheet.CommandList()->setCurrentRow(row);
                sheet.ShortcutEdit()->setKeySequence(QKeySequence(given.last()));
            }
        },
        QDialogButtonBox::Ok);

    const CCommandTexts::AcceleratorTable after = Shortcuts().Installed();
    QList<qsizetype> places;
    for (const QKeyCombination key : std::as_const(given)) {
        const auto found = std::find_if(
            after.cbegin(), after.cend(), [&](const CCommandTexts::Accelerator& entry) { return entry.key == key; });
        ASSERT_NE(found, after.cend()) << QKeySequence(key).toString().toStdString();
        // The position in the installed table, noted in the order of the rows. Places such as 5,
        // 8, 9 pass, since other entries may stand in between; 8, 5, 9 would fail.
        places.append(found - after.cbegin());
    }
    EXPECT_TRUE(std::is_sorted(places.cbegin(), places.cend()))
        << "the given keys in the table, by row: " << QDebug::toString(places).toStdString();
}

TEST_F(CustomizeBarsTest, CancelChangesNoKey)
{
    const CCommandTexts::AcceleratorTable before = Shortcuts().Installed();
    const QString caption = m_frame->Router().Bars().Action(CMainFrame::ID_VIEW_ALARM_BAR)->text();
    // The key is set on the sheet just as in the Ok test, so the table, the menu text and the key
    // press below all depend on Cancel discarding it.
    GiveAlarmBarKey(QKeySequence(Qt::CTRL | Qt::Key_F12), QDialogButtonBox::Cancel);
    EXPECT_EQ(Shortcuts().Installed(), before);
    EXPECT_EQ(m_frame->Router().Bars().Action(CMainFrame::ID_VIEW_ALARM_BAR)->text(), caption);
    QTest::keyClick(m_frame.get(), Qt::Key_F12, Qt::ControlModifier);
    EXPECT_FALSE(m_frame->IsAlarmBarVisible());
}

// The label of every command of the frame's menus, by command.
QHash<int, QString> MenuLabels(CMainFrame& frame)
{
    // The labels include the key text after the tab, so comparing two of these maps also compares
    // the keys shown in the menus. Equality of QHash does not depend on the order of insertion.
    QHash<int, QString> labels;
    for (const int command : frame.Router().Bars().Commands())
        labels.insert(command, frame.Router().Bars().Action(command)->text());
    return labels;
}

TEST_F(CustomizeBarsTest, AGivenKeyOutlivesTheFrameAndTheDefaultLayoutTakesItBack)
{
    // As the application does right after it has made the frame.
    m_frame->SaveDefaultLayout();
    const CCommandTexts::AcceleratorTable builtIn = Shortcuts().Installed();
    const QHash<int, QString> builtInLabels = MenuLabels(*m_frame);
    // These are preconditions: F9 must have an owner to be taken from, and a label with a key must
    // be among those compared, or the later checks would prove little.
    ASSERT_TRUE(builtIn.contains(CCommandTexts::Accelerator { Qt::Key_F9, 32876 }));
    ASSERT_TRUE(builtInLabels.value(33987).endsWith(QStringLiteral("\tAlt+Ctrl+R")));
    GiveAlarmBarKey(QKeySequence(Qt::Key_F9), QDialogButtonBox::Ok);
    // As the frame does at exit, then a new frame on the same files starts.
    const MainFrameLayoutFiles files = m_frame->LayoutFiles();
    // Saved before the default layout is called back, so the file holds the given key while the
    // frame itself returns to the built-in ones.
    m_frame->SaveLayout(files.layoutFile);
    // The default layout gives back the built-in keys and their texts.
    EXPECT_EQ(m_frame->Router().Execute(CMainFrame::ID_LAYOUT_DEFAULT), CommandRouter::Outcome::Ran);
    EXPECT_EQ(Shortcuts().Installed(), builtIn);
    EXPECT_EQ(MenuLabels(*m_frame), builtInLabels);
    // Destroyed first on purpose. Assigning the new frame directly would make it while the old one
    // still existed, and the two would overlap on the same files.
    m_frame.reset();
    m_frame = MakeFrame();
    m_frame->show();
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    m_frame->LoadLayout(files.layoutFile);

    const CCommandTexts::AcceleratorTable restored = Shortcuts().Installed();
    EXPECT_TRUE(restored.contains(CCommandTexts::Accelerator { Qt::Key_F9, CMainFrame::ID_VIEW_ALARM_BAR }));
    EXPECT_FALSE(restored.contains(CCommandTexts::Accelerator { Qt::Key_F9, 32876 }));
    // F9 changed its command, so one entry left the table and one came in; the total is that of
    // the built-in keys.
    EXPECT_EQ(restored.size(), builtIn.size());
    ui::CommandMap& bars = m_frame->Router().Bars();
    EXPECT_TRUE(bars.Action(CMainFrame::ID_VIEW_ALARM_BAR)->text().endsWith(QStringLiteral("\tF9")))
        << bars.Action(CMainFrame::ID_VIEW_ALARM_BAR)->text().toStdString();
    // The former owner of F9 has no key left, so its label must lose the tab and the key text
    // after it.
    EXPECT_FALSE(bars.Action(32876)->text().contains(u'\t')) << bars.Action(32876)->text().toStdString();
    ASSERT_FALSE(m_frame->IsAlarmBarVisible());
    QTest::keyClick(m_frame.get(), Qt::Key_F9);
    EXPECT_TRUE(m_frame->IsAlarmBarVisible());

    // The way back has to work here as well, where the given key came from a layout file and not
    // from the sheet.
    EXPECT_EQ(m_frame->Router().Execute(CMainFrame::ID_LAYOUT_DEFAULT), CommandRouter::Outcome::Ran);
    EXPECT_EQ(Shortcuts().Installed(), builtIn);
    EXPECT_EQ(MenuLabels(*m_frame), builtInLabels);
}

TEST_F(CustomizeBarsTest, StoredKeysThatNoLongerHoldAreDropped)
{
    const CCommandTexts::AcceleratorTable builtIn = Shortcuts().Installed();
    const QHash<int, QString> builtInLabels = MenuLabels(*m_frame);
    const MainFrameLayoutFiles files = m_frame->LayoutFiles();
    // In the second row the last line still gets F9, so the earlier "F9=99999", dropped for its
    // unknown command, does not claim the key. "Ctrl+F12=32876" is dropped because 33662 has that
    // key already: the first valid line wins.
    const struct {
        const char* stored;
        // The whole table after loading, not an addition to the built-in one. If no stored line
        // holds, the built-in keys apply instead of an empty table.
        CCommandTexts::AcceleratorTable kept; // empty: the built-in keys
    } rows[] = {
        { "Ctrl+F12=33662\nF9=32876", { { Qt::CTRL | Qt::Key_F12, 33662 }, { Qt::Key_F9, 32876 } } },
        // Keys that do not parse, commands the frame no longer has, lines
        // that are not "key=command" and a key claimed a second time.
        { "Ctrl+F12=33662\nNoSuchKey=32876\nF9=99999\nF8\n=32876\nF7=x\nF11=0\nCtrl+F12=32876\nF9+F8=32876\n"
          "F9=32876",
            { { Qt::CTRL | Qt::Key_F12, 33662 }, { Qt::Key_F9, 32876 } } },
        { "NoSuchKey=32876\nF9=99999", {} },
        { "", {} },
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(WriteLayoutFile(files.layoutFile, { {}, QByteArray(row.stored), {}, {} })) << row.stored;
        // The same frame loads all the rows in turn. The rows that fall back follow rows with
        // stored keys, so they also show that a load replaces what the previous one installed.
        m_frame->LoadLayout(files.layoutFile);
        EXPECT_EQ(Shortcuts().Installed(), row.kept.isEmpty() ? builtIn : row.kept) << row.stored;
        if (row.kept.isEmpty()) {
            EXPECT_EQ(MenuLabels(*m_frame), builtInLabels) << row.stored;
        }
    }
}

TEST_F(CustomizeBarsTest, TheBarsContextMenuEndsWithCustomize)
{
    // The caller owns the menu that createPopupMenu returns, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(m_frame->createPopupMenu());
    ASSERT_NE(menu, nullptr);
    QAction* last = menu->actions().last();
    EXPECT_EQ(ui::CommandMap::CommandOf(last), CMainFrame::ID_CUSTOMIZE_BARS);
    EXPECT_EQ(last->text(), QStringLiteral("&Customize..."));
    EXPECT_TRUE(last->isEnabled());
    // Runtime installation has the customisation off.
    const auto runtime = MakeFrame(true);
    const std::unique_ptr<QMenu> plain(runtime->createPopupMenu());
    ASSERT_NE(plain, nullptr);
    // The whole menu is searched and not just its last entry, so the command cannot have moved to
    // another place unnoticed.
    for (const QAction* action : plain->actions())
        EXPECT_NE(ui::CommandMap::CommandOf(action), CMainFrame::ID_CUSTOMIZE_BARS);
}

} // namespace main_frame_tools_test
} // namespace tw::shell
