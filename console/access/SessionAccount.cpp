/*
 * Fills the session's account, profile and tokens from the server and the definition files. Each
 * stage feeds the next: the account names the profile, and the profile lists the tokens to keep.
 * LoadAccount works on a temporary account list and copies out what the session needs. Errors go
 * to message boxes, and successful loads to the log.
 */
#include "console/access/SessionAccount.h"

#include "console/access/MasterProfile.h"
#include "console/access/UserAccounts.h"

#include "console/connections/AuthSvrClient.h"
#include "console/core/LogFunctions.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/definitions/DefinitionServices.h"

namespace tw::access {
namespace {

QString mirroredText(const QString& user, const QString& mirrored)
{
    return QStringLiteral("This account \"%1\" is mirrored to \"%2\".\n \nThe mirrored account cannot be found.")
        .arg(user, mirrored);
}

} // namespace

CSessionAccount::CSessionAccount(
    definitions::CDefinitionServices& services, connections::CAuthSvrClient& client, MessageBoxPresenter& messageBoxes)
    : m_services(services)
    , m_client(client)
    , m_messageBoxes(messageBoxes)
    , m_tokens(services)
{
}

void CSessionAccount::SetUserName(const QString& user)
{
    // Both the member and the definition services get the new name before the notice runs, so
    // whoever it informs reads the same name from either. The account itself is not reloaded here.
    m_userName = user;
    m_services.SetSessionUserName(user);
    if (m_changed)
        m_changed();
}

void CSessionAccount::SetServerAddress(const QString& address)
{
    m_serverAddress = address;
    if (m_changed)
        m_changed();
}

// Members are replaced as the steps succeed, not all at the end. When the base account or the
// agent-definitions account is missing, the logon account is already the new one although the
// result is false.
bool CSessionAccount::LoadAccount(bool log)
{
    CUserAccounts accounts(m_services);
    QString error;
    // A failed load leaves the list empty, and the look-up below fails.
    accounts.Load(nullptr, error);
    const CUserAccount* account = accounts.FindAccount(m_userName);
    if (!account) {
        m_messageBoxes.showError(
            QStringLiteral("Load Account"), QStringLiteral("The account \"%1\" cannot be found.").arg(m_userName));
        return false;
    }
    // A copy is needed because the pointer refers into the local list, which ends with this call.
    m_logonAccount = *account;
    if (m_logonAccount.IsMirror()) {
        const CUserAccount* base = accounts.FindAccount(m_logonAccount.GetBaseAccount());
        if (!base) {
            m_messageBoxes.showError(
                QStringLiteral("Load Account"), mirroredText(m_userName, m_logonAccount.GetBaseAccount()));
            return false;
        }
        m_effectiveAccount = *base;
        if (log)
            LogMessage(QStringLiteral("Loaded account \"%1\" (mirrored to \"%2\").")
                           .arg(m_logonAccount.GetUserName(), m_effectiveAccount.GetUserName()),
                kLogGeneral, kStatusInformation);
    } else {
        // Set on the session's copy only; the account list is not saved.
        m_logonAccount.SetManageOwnSettings(true);
        if (log)
            LogMessage(QStringLiteral("Loaded account \"%1\".").arg(m_userName), kLogGeneral, kStatusInformation);
    }
    // A successful check leaves the effective account as it was: the agent
    // definitions are taken from the agent-definitions account directly.
    if (m_logonAccount.GetAgentDefinitionsType() != 0
        && !accounts.Exists(m_logonAccount.GetAgentDefinitionsAccount())) {
        m_messageBoxes.showError(
            QStringLiteral("Agent Definitions"), mirroredText(m_userName, m_logonAccount.GetAgentDefinitionsAccount()));
        return false;
    }
    return true;
}

bool CSessionAccount::LoadSessionProfile()
{
    // A mirror account's own profile field is ignored in favour of its base account's, so
    // LoadAccount must have filled the effective account first.
    const QString name = m_logonAccount.IsNormal() ? m_logonAccount.GetProfile() : m_effectiveAccount.GetProfile();
    if (name.isEmpty() || name == QLatin1String("<none>")) {
        m_messageBoxes.showError(
            QStringLiteral("Profile"), QStringLiteral("Access profile not defined for this account."));
        return false;
    }
    QString error;
    if (!m_client.GetProfile(name, m_profile, error)) {
        m_messageBoxes.showError(
            QStringLiteral("Profile"), QStringLiteral("Error loading access profile \"%1\"\n \n%2").arg(name, error));
        return false;
    }
    CMasterProfile master;
    master.Load(m_services);
    // The cap goes on after the fetch, which supplies the profile as the server holds it. The
    // privilege checks then read the capped result.
    master.ApplyTo(m_profile);
    m_masterProfile = master.GetProfile();
    LogMessage(QStringLiteral("Loaded profile \"%1\".").arg(name), kLogGeneral, kStatusInformation);
    return true;
}

// Capping only removes privileges. When the new master grants more than the one before, the
// privileges taken earlier come back only through LoadSessionProfile, which fetches the profile
// anew.
void CSessionAccount::ApplyMasterProfile(const CMasterProfile& master)
{
    master.ApplyTo(m_profile);
    m_masterProfile = master.GetProfile();
}

// Needs the profile of LoadSessionProfile, whose token titles decide what stays. Loading the whole
// file again, rather than filtering the tokens already held, lets a token newly added to the
// profile appear.
bool CSessionAccount::LoadSessionTokens()
{
    QString error;
    // A failed load must not leave the tokens of an earlier user.
    if (!m_tokens.Load(nullptr, error))
        m_tokens.Clear();
    const QStringList& titles = m_profile.GetTokens();
    // A profile without tokens leaves the session with none. After a failed load the list is
    // already empty, and this has nothing to remove.
    m_tokens.KeepOnly(titles);
    LogLines(QStringLiteral("Loaded %1 token(s)").arg(titles.size()), titles, kLogGeneral, kStatusInformation);
    return true;
}

} // namespace tw::access
