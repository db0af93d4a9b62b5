/*
 * A wizard page that edits alarm scripts in tabs, one tab for the client script or one for each of
 * four agent platforms. The mode has to be set before OnInitDialog, which creates the tabs;
 * loading and saving walk those tabs, so they have an effect only after it. AddTab records each
 * edit in m_edits in tab order, and the toolbar commands use that order to find the edit that
 * shows. The session's privileges decide which edits are enabled, and the commands read the right
 * back from that enabled state.
 */
#include "console/alarms/ui/CAlarmScriptPage.h"

#include "console/agents/AgentDefinitions.h"
#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/ui/AlarmWizardArt.h"
#include "console/core/Privilege.h"
#include "console/definitions/ui/DefinitionTextEditing.h"
#include "console/ui/CColorEdit.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/CommandMap.h"

#include <QAction>
#include <QTabWidget>

namespace tw::alarms {

CAlarmScriptPage::CAlarmScriptPage(QWidget* parent, const AlarmEditorContext& context)
    : CBaseJockWizardPage(IDD, parent)
    , m_context(context)
{
    SetTemplateSize(320, 212);
    m_tabs = PlaceControl(new QTabWidget(this), IDC_TABS, { 7, 7, 306, 198 });
    static constexpr ResizeEntry kResize[] = { { IDC_TABS, 2, 2, 0, 0 } };
    SetResizeTable(kResize, int(std::size(kResize)));
    PlaceToolbar(ScriptPageToolbar(), true);
    ConnectCommands();
}

// The tabs are built here and not in the constructor because the mode is chosen in between. The
// client tab has platform -1, which is how the load and save methods tell it from an agent tab.
void CAlarmScriptPage::OnInitDialog()
{
    CBaseJockWizardPage::OnInitDialog();
    using shell::Privilege;
    if (m_kind == kClient) {
        AddTab(-1, 0, IDC_CLIENT_OR_AS400, Privilege::EditGuiScripts);
        return;
    }
    AddTab(kAS400, 0x10, IDC_CLIENT_OR_AS400, Privilege::EditAs400Scripts);
    AddTab(kWindows, 0x02, IDC_WINDOWS, Privilege::EditWindowsScripts);
    AddTab(kUNIX, 0x04, IDC_UNIX, Privilege::EditUnixScripts);
    AddTab(kVMS, 0x08, IDC_VMS, Privilege::EditVmsScripts);
}

void CAlarmScriptPage::AddTab(int platform, std::uint32_t typeBit, int id, shell::Privilege right)
{
    auto* edit = new ui::CColorEdit(m_tabs);
    SetControlId(edit, id);
    edit->setFont(ui::CreateScriptEditFont());
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The enabled state doubles as the record of the right: CurrentEditable and the commands ask
    // the edit and not the privilege.
    edit->setEnabled(m_context.HasPrivilege(right));
    const QString title = platform < 0 ? QStringLiteral("Client") : connections::PlatformName(typeBit);
    // The edit fills its tab; the tab's title is all that names it.
    edit->setAccessibleName(title);
    m_tabs->addTab(edit, title);
    // Must stay in step with addTab: CurrentEdit uses the tab's index as the index into m_edits.
    m_edits.append({ platform, edit });
}

QPlainTextEdit* CAlarmScriptPage::CurrentEdit() const
{
    const int index = m_tabs->currentIndex();
    // The current index is -1 while there are no tabs, which gives null.
    return index >= 0 && index < m_edits.size() ? m_edits[index].edit : nullptr;
}

bool CAlarmScriptPage::CurrentEditable() const
{
    const QPlainTextEdit* edit = CurrentEdit();
    return edit != nullptr && edit->isEnabled();
}

void CAlarmScriptPage::ConnectCommands()
{
    ui::CommandMap& commands = Commands();
    // Registers a command together with its state handler. The right is tested again when the
    // command runs, so a trigger that gets past a stale action still cannot change a disabled
    // script. Commands with needsRight false work on read-only tabs as well.
    const auto onEdit = [this, &commands](int command, bool needsRight, std::function<void(QPlainTextEdit*)> work) {
        commands.OnCommand(command, this, [this, needsRight, work] {
            if (QPlainTextEdit* edit = CurrentEdit(); edit != nullptr && (!needsRight || edit->isEnabled()))
                work(edit);
        });
        commands.OnUpdateCommand(command, [this, needsRight](QAction& action) {
            action.setEnabled(CurrentEdit() != nullptr && (!needsRight || CurrentEditable()));
        });
    };
    // The handlers keep this reference for as long as the page lives, which holds because the
    // context must outlive the page.
    const definitions::TextEditingHooks& hooks = m_context.editingHooks;
    onEdit(ID_SCRIPT_OPEN, true,
        [this, &hooks](QPlainTextEdit* edit) { definitions::ImportTextIntoEdit(this, edit, QString(), hooks); });
    onEdit(ID_SCRIPT_INSERT, true,
        [this, &hooks](QPlainTextEdit* edit) { definitions::InsertTextFileIntoEdit(this, edit, hooks); });
    onEdit(ID_SCRIPT_SAVE, false,
        [this, &hooks](QPlainTextEdit* edit) { definitions::ExportEditToTextFile(this, edit, QString(), hooks); });
    onEdit(ID_SCRIPT_EDIT, true, [this, &hooks](QPlainTextEdit* edit) {
        definitions::EditWithHtmlEditor(edit, false, m_context.Boxes(), m_context.opener, hooks);
    });
}

// Fills only the tabs that belong to the given kind; a kind that does not match the page's mode
// changes nothing. Agent seals are remembered by platform for SaveDefinition.
void CAlarmScriptPage::LoadDefinition(const CAlarmDefinition& alarm, int kind)
{
    for (const Tab& tab : std::as_const(m_edits)) {
        if (kind == kClient && tab.platform < 0)
            definitions::SetEditLines(tab.edit, alarm.GetClientScript());
        if (kind == kAgent && tab.platform >= 0) {
            const auto platform = AgentPlatform(tab.platform);
            definitions::SetEditLines(tab.edit, alarm.GetAgentScript(platform));
            m_seals[std::size_t(platform)] = alarm.GetScriptSeal(platform);
        }
    }
}

// Writes back the text of each matching tab, disabled ones included, with the seal LoadDefinition
// kept. An agent page must therefore be loaded before it is saved, or empty seals would be
// written.
void CAlarmScriptPage::SaveDefinition(CAlarmDefinition& alarm, int kind) const
{
    for (const Tab& tab : m_edits) {
        if (kind == kClient && tab.platform < 0)
            alarm.SetClientScript(definitions::GetEditLines(tab.edit));
        if (kind == kAgent && tab.platform >= 0) {
            const auto platform = AgentPlatform(tab.platform);
            alarm.SetAgentScript(platform, definitions::GetEditLines(tab.edit));
            alarm.SetScriptSeal(platform, m_seals[std::size_t(platform)]);
        }
    }
}

} // namespace tw::alarms
