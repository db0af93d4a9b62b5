#pragma once
// CSessionAccount: what the console knows about the logged-on user: the
// logon data, the user's account as the server stores it and, for a mirror
// account, the account it mirrors (the effective account); the session's
// access profile (capped by an enabled master profile), a copy of the master
// profile, and the session's tokens, reduced to those the profile lists.
//
// The start-up loads, in this order, LoadAccount, LoadSessionProfile and
// LoadSessionTokens, and stops at the first failure; the same loads run again
// when accounts, profiles or the master change, and the user-switch scopes
// reload the account (SessionAccountSwitch). Failures are shown as error
// boxes through the presenter. The session account never writes to the
// server. It answers the frame's privilege checks (SessionPrivileges). The
// composition root owns one; UI thread only.

#include "console/access/AccessProfile.h"
#include "console/access/AccountTokens.h"
#include "console/access/UserAccount.h"
#include "console/connections/SessionAccountSwitch.h"
#include "console/core/SessionAccountInfo.h"
#include "console/core/SessionPrivileges.h"

#include <functional>

namespace tw {
class MessageBoxPresenter;
}
namespace tw::connections {
class CAuthSvrClient;
}
namespace tw::definitions {
class CDefinitionServices;
}

namespace tw::access {

class CMasterProfile;

class CSessionAccount final : public connections::SessionAccountSwitch,
                              public SessionAccountInfo,
                              public shell::SessionPrivileges {
public:
    // All must outlive the session account.
    CSessionAccount(definitions::CDefinitionServices& services, connections::CAuthSvrClient& client,
        MessageBoxPresenter& messageBoxes);

    // Loads the account of the user name. A mirror account takes a copy of
    // its base account as the effective account; a normal account gets
    // "manage own settings" and leaves the effective account as it was (its
    // empty base field names no account). Fails, with a box, when the
    // account, its base account or its agent-definitions account cannot be
    // found. With `log`: "Loaded account ..." in the diagnostic log.
    bool LoadAccount(bool log);
    // Fetches the profile of the account (of the effective account for a
    // mirror) from the server and caps it with the master profile; fails,
    // with a box, for no profile ("" or "<none>") or a failed fetch.
    bool LoadSessionProfile();
    // Loads the tokens and keeps those the profile lists; always true.
    bool LoadSessionTokens();
    // Takes `master` as the session's copy of the master profile and caps
    // the session's profile with it (after the master was edited and saved).
    void ApplyMasterProfile(const CMasterProfile& master);

    // SessionAccountSwitch: the user-switch scopes' reload, without log lines.
    // The name is also the definition services' session user, who signs the
    // "Created"/"Modified" stamps of new and edited definitions.
    void SetUserName(const QString& user) override;
    bool LoadAccount() override { return LoadAccount(false); }

    // What SetUserName and SetServerAddress call after changing the value, on
    // the session's thread: the one follower of those values that other
    // threads read (the scripts' copy). Replaces the notice before; empty:
    // none.
    void SetChangeNotice(std::function<void()> notice) { m_changed = std::move(notice); }

    // SessionAccountInfo: what the log's account entry shows.
    QString GetProfileName() const override { return m_profile.GetTitle(); }
    QStringList DescribePrivileges() const override { return m_profile.DescribePrivileges(); }
    QStringList DumpTokens() const override { return m_tokens.Dump(); }

    // SessionPrivileges: the privilege checks of the command router and the
    // windows, on the session's (capped) profile.
    bool HasPrivilege(shell::Privilege privilege) const override
    {
        return m_profile.HasPrivilege(static_cast<int>(privilege));
    }

    const QString& GetUserName() const { return m_userName; }
    // The password entered at logon; kept in memory only, never logged.
    void SetPassword(const QString& password) { m_password = password; }
    const QString& GetPassword() const { return m_password; }
    void SetServerAddress(const QString& address);
    const QString& GetServerAddress() const { return m_serverAddress; }
    void SetServerPort(const QString& port) { m_serverPort = port; }
    const QString& GetServerPort() const { return m_serverPort; }
    const CUserAccount& GetAccount() const { return m_logonAccount; }
    const CUserAccount& GetEffectiveAccount() const { return m_effectiveAccount; }
    // Every privilege for the session ("-b", a trusted become-user start).
    void GrantAllPrivileges() { m_profile.GrantAll(); }
    // The session's profile, on which every privilege test is made.
    const CAccessProfile& GetAccessProfile() const { return m_profile; }
    const CAccessProfile& GetMasterProfile() const { return m_masterProfile; }
    const CAccountTokens& GetAccountTokens() const { return m_tokens; }

private:
    definitions::CDefinitionServices& m_services;
    connections::CAuthSvrClient& m_client;
    MessageBoxPresenter& m_messageBoxes;
    std::function<void()> m_changed;
    QString m_password;
    QString m_userName;
    QString m_serverAddress;
    QString m_serverPort;
    CUserAccount m_effectiveAccount;
    CUserAccount m_logonAccount;
    CAccessProfile m_profile;
    CAccessProfile m_masterProfile;
    CAccountTokens m_tokens;
};

} // namespace tw::access
