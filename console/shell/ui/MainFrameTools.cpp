// The main frame's commands that open the windows of other parts or start
// outside programs: the agent definitions, settings and appearance, the
// customisation of the command bars, the test event, the master profile,
// the ODBC tools, the library mappings, web publishing and the modules; and
// the one table of their enable rules.

#include "console/shell/ui/CMainFrame.h"

#include "common/net/LastError.h"
#include "console/access/ui/MasterProfileCommand.h"
#include "console/app/ConsoleServices.h"
#include "console/core/LogFunctions.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/frame/CommandShortcuts.h"
#include "console/guiservices/TemporaryPages.h"
#include "console/shell/FrameCommandRules.h"
#include "console/ui/BusyState.h"
#include "console/ui/CMyXTPCustomizeSheet.h"
#include "console/ui/CMyXTPTabClientWnd.h"
#include "platform/winerror/LastErrorCode.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

namespace tw::shell {
namespace main_frame_tools {

// The first key of the command in the table; none when it has none.
QKeySequence keyOf(const CCommandTexts::AcceleratorTable& table, int command)
{
    for (const CCommandTexts::Accelerator& accelerator : table) {
        if (accelerator.command == command)
            return QKeySequence(accelerator.key);
    }
    return QKeySequence();
}

} // namespace main_frame_tools

// Besides the handlers, this sets up the enable rules. Those are asked again at every update of an
// action, so a changed right or setting shows without connecting anew.
void CMainFrame::connectToolCommands()
{
    m_commands.OnCommand(ID_AGENTS, this, [this] { m_services.linkDialogs().RunAgentDefinitions(); });
    m_commands.OnCommand(ID_SETTINGS, this, [this] { ShowSettings(-1); });
    m_commands.OnCommand(ID_WEB_SETTINGS, this, [this] {
        if (ManagesOwnSettings())
            ShowSettings(kWebPublishingSettingsPage);
    });
    m_commands.OnCommand(ID_CUSTOMIZE, this, [this] {
        if (m_neighbours.windows.RunAppearance(this))
            ApplyAppearance();
    });
    m_router.Bars().SetPrompt(
        ID_CUSTOMIZE_BARS, QStringLiteral("Customize application appearance, toolbars, and menus\n&Customize..."));
    m_router.Bars().Action(ID_CUSTOMIZE_BARS)->setText(QStringLiteral("&Customize..."));
    m_commands.OnCommand(ID_CUSTOMIZE_BARS, this, &CMainFrame::CustomizeCommandBars);
    m_commands.OnCommand(ID_VIEW_ALARM_BAR, this, [this] { ShowAlarmBar(!IsAlarmBarVisible()); });
    m_commands.OnCommand(ID_TEST_EVENT, this, [this] { m_neighbours.windows.RunTestEventWizard(this); });
    // Held in a member so that it lives on after this method has connected it.
    m_masterProfile = std::make_unique<access::MasterProfileCommand>(
        m_services.definitionServices(), m_services.sessionAccount(), m_services.messageboxes());
    m_masterProfile->Connect(m_commands);
    for (int command : { ID_DATABASE_STATUS, ID_DATABASE_STATUS_AGAIN })
        m_commands.OnCommand(command, this, [this] { m_neighbours.windows.RunDatabaseStatus(this); });
    m_commands.OnCommand(ID_DATA_SOURCES, this, &CMainFrame::StartDataSourceTool);
    m_commands.OnCommand(ID_RELOAD_MAPPINGS, this, [this] {
        m_services.mappings().Load();
        m_services.mappings().ReloadAll();
    });
    // The mappings are loaded and applied again once the dialog is closed, however the user left
    // it. Loading goes first, as in the reload command above.
    m_commands.OnCommand(ID_LIBRARY_MAPPINGS, this, [this] {
        m_services.linkDialogs().RunMappings();
        m_services.mappings().Load();
        m_services.mappings().ReloadAll();
    });
    m_commands.OnCommand(
        ID_WEB_DISPLAY, this, [this] { ui::ShellOpenFile(this, m_neighbours.webPublisher.GetIndexPage()); });
    m_commands.OnCommand(ID_WEB_REFRESH, this, [this] {
        m_neighbours.webPublisher.Stop();
        m_neighbours.webPublisher.Synchronize();
    });
    m_commands.OnCommand(ID_EXPORT_MODULE, this, [this] { m_neighbours.windows.RunModuleExport(this); });
    m_commands.OnCommand(ID_IMPORT_MODULE, this, [this] { m_neighbours.windows.RunModuleImport(this, QString(), 1); });

    // The alarm bar's command needs a check mark as well as an enable rule, so it has its own
    // handler and the loop below passes over it.
    m_commands.OnUpdateCommand(ID_VIEW_ALARM_BAR, [this](QAction& action) {
        action.setEnabled(IsFrameCommandEnabled(ID_VIEW_ALARM_BAR, CommandConditions()));
        action.setCheckable(true);
        action.setChecked(IsAlarmBarVisible());
    });
    for (const FrameCommandRule& rule : FrameCommandRules()) {
        if (rule.command == ID_VIEW_ALARM_BAR)
            continue;
        // The number is copied because the handler outlives the loop and its reference to the
        // rule.
        const int command = rule.command;
        m_commands.OnUpdateCommand(command, [this, command](QAction& action) {
            action.setEnabled(IsFrameCommandEnabled(command, CommandConditions()));
        });
    }
}

// Packs the frame's present state into one set of bits for IsFrameCommandEnabled. With a child
// window active, no full screen and all else false, the result is kActiveChild | kNotFullScreen.
// Nothing is cached, so each call asks the services again.
unsigned CMainFrame::CommandConditions() const
{
    const access::CUserAccount& account = m_services.sessionAccount().GetAccount();
    unsigned holding = 0;
    const auto hold = [&holding](bool condition, FrameCondition bit) {
        if (condition)
            holding |= bit;
    };
    hold(m_services.applicationState().IsCentralStorage(), kCentralStorage);
    hold(account.GetManageOwnSettings(), kOwnSettings);
    hold(account.HasOwnAgentDefinitions(), kOwnAgentDefinitions);
    // The client is tested first, so the conditions can be asked while there is none.
    hold(m_wndMDIClient != nullptr && m_wndMDIClient->activeSubWindow() != nullptr, kActiveChild);
    hold(!IsFullScreen(), kNotFullScreen);
    hold(m_htmlEnabled, kHtmlEnabled);
    hold(m_services.mappings().GetCount() > 0, kHasMappings);
    hold(m_neighbours.webPublisher.IsPublishing(), kPublishing);
    hold(m_services.prefs().GetWebPublishing(), kPublishingOffered);
    hold(!m_runtimeInstallation, kNotRuntime);
    return holding;
}

// Walks the menu bar and then the toolbars, going down into submenus, and lists each command once,
// at the place where it is first met. CustomizeCommandBars relies on this order when it writes the
// keys back.
QList<QAction*> CMainFrame::shownCommands()
{
    // Separators and actions that don't belong to a command are not in this set, and so drop out
    // of the result.
    QSet<QAction*> own;
    for (const int command : m_router.Bars().Commands())
        own.insert(m_router.Bars().Action(command));
    QList<QAction*> shown;
    // The lambda gets itself as an argument because it can't call itself by its own name while its
    // type is still being deduced.
    const auto take = [&](const QList<QAction*>& actions, const auto& self) -> void {
        for (QAction* action : actions) {
            if (action->menu() != nullptr)
                self(action->menu()->actions(), self);
            else if (own.contains(action) && !shown.contains(action))
                shown.append(action);
        }
    };
    take(menuBar()->actions(), take);
    for (const QToolBar* toolbar : m_toolbars) {
        if (toolbar != nullptr)
            take(toolbar->actions(), take);
    }
    return shown;
}

// Lends the accelerators' keys to the actions while the sheet is open, takes them back afterwards,
// and builds a new table from the differences. A cancelled sheet, or one without changes, leaves
// the installed table alone.
void CMainFrame::CustomizeCommandBars()
{
    using main_frame_tools::keyOf;
    const auto* shortcuts = findChild<CommandShortcuts*>(QString(), Qt::FindDirectChildrenOnly);
    if (shortcuts == nullptr)
        return;
    // A copy of the keys from before the sheet, needed later to tell which ones the user changed.
    const CCommandTexts::AcceleratorTable opened = shortcuts->Installed();
    const QList<QAction*> commands = shownCommands();
    // The sheet edits the actions' own shortcuts: while it is up each holds
    // its command's key, so that the sheet shows it and takes it from a
    // command when another is given it.
    for (QAction* action : commands)
        action->setShortcut(keyOf(opened, ui::CommandMap::CommandOf(action)));
    bool accepted = false;
    {
        // The inner block destroys the sheet before the actions' shortcuts are read and cleared.
        ui::CMyXTPCustomizeSheet sheet(*this, commands, this);
        sheet.SetRestrictedPage(int(sheet.Pages()->count()) - 1);
        accepted = sheet.exec() == QDialog::Accepted;
    }
    // The keys stay with the frame's accelerators alone, so that no key is
    // claimed twice.
    QHash<int, QKeySequence> given;
    for (QAction* action : commands) {
        const int command = ui::CommandMap::CommandOf(action);
        // A key that was removed is also a difference, and goes in as an empty sequence. That
        // entry is what drops the command's old key below.
        if (accepted && action->shortcut() != keyOf(opened, command))
            given.insert(command, action->shortcut());
        action->setShortcut(QKeySequence());
    }
    if (given.isEmpty())
        return;
    QList<QKeyCombination> taken;
    for (const QKeySequence& key : std::as_const(given)) {
        // An empty sequence has no key[0] to read.
        if (!key.isEmpty())
            taken.append(key[0]);
    }
    CCommandTexts::AcceleratorTable table;
    // An old entry stays only if its command is unchanged and its key was not given away. If
    // Ctrl+K moves from command A to B, A is in given with an empty key and B with Ctrl+K. A's
    // entry and B's former one are both dropped, and Ctrl+K for B is added below.
    for (const CCommandTexts::Accelerator& accelerator : opened) {
        if (!given.contains(accelerator.command) && !taken.contains(accelerator.key))
            table.append(accelerator);
    }
    // In the sheet's order of the commands, not the hash's, which changes
    // from run to run: the layout file keeps the keys in this order.
    for (QAction* action : commands) {
        const int command = ui::CommandMap::CommandOf(action);
        // The value is empty both for an unchanged command, whose entries were kept above, and for
        // one whose key was removed. Neither needs a new entry.
        if (const QKeySequence key = given.value(command); !key.isEmpty())
            table.append({ key[0], command });
    }
    installShortcuts(table);
}

void CMainFrame::StartDataSourceTool()
{
    // The two parts are joined as they are, with no separator put between them.
    const QString program = m_services.programFolders().GetProgramFolder() + QLatin1StringView(kDataSourceTool);
    StartOutsideProgram(QStringLiteral("Starting ODBC Configuration Tool"), { program }, QString(), program);
}

// The program is the first element of command. commandLine is just the text for the log and is not
// what gets started. A failure is both logged and shown before false is returned, so callers need
// not report it again.
bool CMainFrame::StartOutsideProgram(
    const QString& title, const QStringList& command, const QString& folder, const QString& commandLine)
{
    const ui::CBusyCursor busy;
    const Status started = m_services.desktopOpener().Start(command, folder);
    if (started)
        return true;
    // The failed start gives an errno value, which is mapped to a Windows error code to get its
    // message text.
    const QString error = QString::fromStdString(text::CLastError(winerror::ErrorFromErrno(started.code())).GetText());
    LogError(title, QStringList { commandLine, error });
    // value(0) gives an empty string for an empty command where indexing would fail. Passing both
    // texts in one arg call keeps a "%2" inside the program's path from being replaced.
    m_services.messageboxes().showError(
        title, QStringLiteral("Error starting \"%1\" -\n \n%2").arg(command.value(0), error));
    return false;
}

} // namespace tw::shell
