/*
 * Lets the "System" account change the master profile through the editor dialog. The command map
 * asks IsEnabled whether the action is available and calls Run when it is chosen. Run passes one
 * gate after another (account name, editor, readable stored master) and leaves before anything is
 * written if one fails.
 */
#include "console/access/ui/MasterProfileCommand.h"

#include "console/access/AccessProfileEditor.h"
#include "console/access/MasterProfile.h"
#include "console/access/SessionAccount.h"
#include "console/definitions/DefinitionServices.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/ui/CommandMap.h"

namespace tw::access {
namespace {

const char* const kSystemAccount = "System";

QString caption()
{
    return QStringLiteral("Master Profile");
}

} // namespace

MasterProfileCommand::MasterProfileCommand(
    definitions::CDefinitionServices& services, CSessionAccount& session, MessageBoxPresenter& messageBoxes)
    : m_services(services)
    , m_session(session)
    , m_messageBoxes(messageBoxes)
{
}

void MasterProfileCommand::Connect(ui::CommandMap& frameCommands)
{
    // Both handlers capture this object, so it must be alive whenever the map calls them.
    frameCommands.OnCommand(kCommand, this, [this] { Run(); });
    frameCommands.OnUpdateCommand(kCommand, [this](QAction& action) { action.setEnabled(IsEnabled()); });
}

bool MasterProfileCommand::IsEnabled() const
{
    return m_session.HasPrivilege(shell::Privilege::ManageUserAccessControl)
        || m_session.GetUserName() == QLatin1String(kSystemAccount);
}

void MasterProfileCommand::Run()
{
    // The name is tested again because the privilege alone also enables the command: a user "anna"
    // who holds it can choose the action but is stopped here.
    if (m_session.GetUserName().compare(QLatin1String(kSystemAccount), Qt::CaseInsensitive) != 0) {
        m_messageBoxes.showError(
            caption(), QStringLiteral("Only the KOR 'System' account can modify the Master Profile"));
        return;
    }
    auto* editor = m_services.EditorOrLog<AccessProfileEditor>(definitions::kUserProfiles, caption(), "access profile");
    if (!editor)
        return;
    // The dialog starts from the master as stored, so OK without a change
    // keeps it enabled or disabled; one that cannot be read is not offered,
    // as saving would write the dialog's defaults over it.
    CMasterProfile stored;
    if (!stored.Load(m_services)) {
        m_messageBoxes.showError(
            caption(), QStringLiteral("The master profile could not be read: it is left as it is."));
        return;
    }
    // A working copy, which the editor changes; a cancelled dialog drops it with nothing saved.
    CAccessProfile profile = stored.GetProfile();
    bool enabled = profile.IsEnabled();
    if (!editor->RunMaster(profile, enabled))
        return;
    const CMasterProfile master(enabled, profile);
    QString error;
    const bool saved = master.Save(m_services, error);
    if (!saved)
        m_messageBoxes.showError(caption(), QStringLiteral("Error saving the master profile\n \n") + error);
    // Runs after a failed save too; the edited master is applied only after this reload and only
    // if the server took it.
    m_session.LoadSessionProfile();
    if (saved)
        m_session.ApplyMasterProfile(master);
}

} // namespace tw::access
